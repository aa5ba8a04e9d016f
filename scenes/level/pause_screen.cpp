/*
 * Builds the pause screen in layers, back to front: a still of the stage, a shade that fades in
 * and swallows touches, then the panel and the controls, which two timers reveal. The buttons only
 * report to the actions they were given, and the level scene does the closing or leaving. The
 * sound toggle changes the global setting itself. Removal has to cancel both timers as well as
 * take the group away.
 */
#include "scenes/level/pause_screen.h"

#include "platform/display/display.h"
#include "platform/runtime.h"
#include "game/globals.h"
#include "scenes/level/press_button.h"
#include "scenes/level/sounds.h"

namespace stallora::level {

namespace {

// Frames of the sound toggle's strip.
constexpr int kSoundOn = 1, kSoundOnPressed = 2, kSoundOff = 3, kSoundOffPressed = 4;

using game::playTap;

// The placement's point is the top right corner here. The close button at (220, -110), 44 by 44,
// gets its centre at (198, -88).
Point centreFromTopRight(const Placement& p) { return {p.at.x - p.width / 2, p.at.y + p.height / 2}; }
// The toggle is placed by its top left corner instead: (-150, -60) at 120 by 120 gives the centre
// (-90, 0), mirroring the exit button's (90, 0).
Point centreFromTopLeft(const Placement& p) { return {p.at.x + p.width / 2, p.at.y + p.height / 2}; }

}  // namespace

const PauseScreenLayout kPauseScreen{
    0.85, 100, 200, 201,
    {"pause_bg", "images/pause_bg.png", {0, 0}, 404, 205},
    {"close", "images/closebtn.png", {220, -110}, 44, 44},
    "images/closebtn-over.png",
    {"exit", "images/big_exit_n.png", {150, -60}, 120, 120},
    "images/big_exit_s.png",
    {"sound", "images/big_sound.png", {-150, -60}, 120, 120},
};

// Only a loss of focus acts; regaining it leaves the level paused until the player closes the
// screen. Losses can repeat while paused, so the callback must bear that, as the scene's openPause
// does by checking `isPausing` first.
void pauseOnFocusLoss(std::function<void()> openPause) {
    platform::runtime().input.focusListeners.add([openPause = std::move(openPause)](const platform::FocusEvent& e) {
        if (!e.focused) openPause();
    });
}

PauseScreen::PauseScreen(platform::Group& parent, platform::OwnerId owner, PauseActions actions)
    : owner_(owner), actions_(std::move(actions)) {
    platform::OwnerScope scope(owner_);
    auto& rt = platform::runtime();
    const PauseScreenLayout& layout = kPauseScreen;
    group_ = platform::newGroup(parent);
    group_->name = "pauseScreen";

    // Taken before the shade and panel exist, so neither shows up in the still. The capture may
    // come back empty, and the screen is then built without it.
    auto frozen = rt.captureScreen(*group_);
    if (frozen) frozen->name = "frozen";

    auto shade = platform::newRect(*group_, rt.content().width, rt.content().height, {0, 0, 0, 255});
    shade->name = "shade";
    shade->alpha = 0;
    // Nothing beneath the pause screen takes a touch.
    shade->touchListener = [](const platform::TouchEvent&) { return true; };
    shade->tapListener = [](const platform::TapEvent&) { return true; };
    platform::TweenParams fade;
    fade.time = layout.shadeFadeMs;
    fade.alpha = layout.shadeOpacity;
    rt.tweens.to(shade, fade, owner_);

    auto panel = platform::newImage(*group_, std::string(layout.panel.picture), layout.panel.width,
                                    layout.panel.height);
    panel->name = std::string(layout.panel.name);
    panel->isVisible = false;

    // One group holds all the controls, so a single timer can reveal them together.
    auto controls = platform::newGroup(*group_);
    controls->name = "pauseControls";
    controls->isVisible = false;
    newPressButton(*controls, layout.closeButton, layout.closeButtonPressed, centreFromTopRight(layout.closeButton),
                   [this] {
                       playTap();
                       if (actions_.close) actions_.close();
                   });
    newPressButton(*controls, layout.exitButton, layout.exitButtonPressed, centreFromTopRight(layout.exitButton),
                   [this] {
                       // No tap sound here, unlike the close button: the scene's exit plays its
                       // own after stopping the level's timers.
                       if (actions_.exit) actions_.exit();
                   });

    const Placement& toggle = layout.soundToggle;
    auto sheet = platform::newImageSheet(std::string(toggle.picture), toggle.width, toggle.height, 4);
    auto sound = platform::newSprite(*controls, sheet);
    sound->name = std::string(toggle.name);
    sound->id = std::string(toggle.name);
    Point at = centreFromTopLeft(toggle);
    sound->x = at.x;
    sound->y = at.y;
    sound->setFrame(game::globals().sound ? kSoundOn : kSoundOff);
    platform::Handle<platform::Sprite> self = sound;
    // The listener checks its handle at each touch, so one that comes after the sprite has gone is
    // declined.
    sound->touchListener = [self](const platform::TouchEvent& e) {
        platform::Sprite* s = self.get();
        if (s == nullptr) return false;
        auto& rt = platform::runtime();
        // Read before any change, so at the end of a touch `on` is still the old setting and `!on`
        // the new one.
        bool on = game::globals().sound;
        if (e.phase == platform::TouchPhase::Began) {
            rt.input.setFocus(self);
            // The tap has to sound while sound is on: when switching off it plays at the press,
            // before the change, and when switching on it plays at the release, after setSound.
            if (on) playTap();
            s->setFrame(on ? kSoundOnPressed : kSoundOffPressed);
        } else if (e.phase == platform::TouchPhase::Ended || e.phase == platform::TouchPhase::Cancelled) {
            // The setting holds for the rest of the run and is not saved.
            game::setSound(!on);
            s->setFrame(on ? kSoundOff : kSoundOn);
            if (!on) playTap();
        }
        return true;
    };

    platform::Handle<platform::Image> panelHandle = panel;
    platform::Handle<platform::Group> controlsHandle = controls;
    // The callbacks hold handles to what they reveal, not `this`, and do nothing if it has gone.
    // The ids are kept so that remove() can cancel a reveal still pending.
    panelTimer_ = rt.timers.start(
        layout.panelAfterMs, [panelHandle](const platform::TimerEvent&) {
            if (panelHandle) panelHandle->isVisible = true;
        },
        1, owner_);
    controlsTimer_ = rt.timers.start(
        layout.controlsAfterMs, [controlsHandle](const platform::TimerEvent&) {
            if (controlsHandle) controlsHandle->isVisible = true;
        },
        1, owner_);
}

PauseScreen::~PauseScreen() { remove(); }

// Runs again from the destructor after the scene has already closed the screen, so the timer ids
// are reset once cancelled. The runtime may be gone by then, in which case there is no timer
// service to ask.
void PauseScreen::remove() {
    if (auto* rt = platform::Runtime::current()) {
        rt->timers.cancel(panelTimer_);
        rt->timers.cancel(controlsTimer_);
    }
    panelTimer_ = controlsTimer_ = platform::kNoTimer;
    platform::remove(group_);
}

}  // namespace stallora::level

// The pause screen laid over the frozen level: a capture of the screen, a shade fading in, the
// panel, and the close, exit and sound buttons.
#pragma once

#include <functional>

#include "platform/display/node.h"
#include "platform/owner.h"
#include "platform/timers.h"
#include "scenes/level/placement.h"

namespace stallora::level {

struct PauseScreenLayout {
    double shadeOpacity;
    int shadeFadeMs;
    int panelAfterMs;
    int controlsAfterMs;
    Placement panel;         // centred
    Placement closeButton;   // `at` is its top-right corner
    std::string_view closeButtonPressed;
    Placement exitButton;    // `at` is its top-right corner
    std::string_view exitButtonPressed;
    Placement soundToggle;   // `at` is its top-left corner; frames 1 on, 2 on pressed, 3 off, 4 off pressed
};
extern const PauseScreenLayout kPauseScreen;

struct PauseActions {
    std::function<void()> close;  // after the tap sound; the screen is still up
    std::function<void()> exit;
};

// Calls `openPause` whenever the window loses the focus (another window comes in front), as a
// phone pauses a level when a call comes; the listener belongs to the current scene.
void pauseOnFocusLoss(std::function<void()> openPause);

class PauseScreen {
public:
    // Builds the screen at the front of `parent`; timers and tweens belong to `owner`.
    PauseScreen(platform::Group& parent, platform::OwnerId owner, PauseActions actions);
    ~PauseScreen();
    PauseScreen(const PauseScreen&) = delete;
    PauseScreen& operator=(const PauseScreen&) = delete;

    void remove();
    bool shown() const { return group_.valid(); }

private:
    void showSoundFrame(bool pressed);

    platform::OwnerId owner_;
    PauseActions actions_;
    platform::Handle<platform::Group> group_;
    platform::TimerId panelTimer_ = platform::kNoTimer;
    platform::TimerId controlsTimer_ = platform::kNoTimer;
};

}  // namespace stallora::level

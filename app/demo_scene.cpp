/*
 * Runs a one-screen demo scene. startDemo stores the edition, registers the scene and the "level"
 * flag, then enters the scene; build lays out the objects and attaches the listeners that do the
 * rest. The level and the edition are file-level variables, while the objects that listeners touch
 * later are kept as handles and tested before use. Dragging the wok runs through dragWok, which
 * ends either on the board or in a tween back to the start position.
 */
#include "app/demo_scene.h"

#include <memory>
#include <string>

#include "platform/display/display.h"
#include "platform/log.h"

namespace stallora::app {

namespace {
using namespace stallora::platform;

// Layout and texts of the demo, in one place.
struct DemoLayout {
    static constexpr Color kBackdrop{149, 185, 51, 255};
    static constexpr Color kButton{242, 107, 79, 255};
    static constexpr Color kBoard{168, 107, 60, 255};
    static constexpr double kWokX = -120, kWokY = 40;
    static constexpr double kBoardX = 120, kBoardY = 40;
    static constexpr double kButtonX = 0, kButtonY = 120;
    static constexpr Millis kGlideBack = 500;
};

// Written by the "level" flag and read when setUp and build run, so a change made while the scene
// is showing does not alter its label.
int level = 1;
bool zarvikEdition = false;

class DemoScene : public Scene {
public:
    void setUp() override { consoleLine("demo: set up, level " + std::to_string(level)); }

    void build(Group& view) override {
        Runtime& rt = runtime();
        rt.background = DemoLayout::kBackdrop;
        auto title = newText(view, zarvikEdition ? "Stallora - Speical Edition" : "Stallora",
                             {.font = "JotiOne-Regular", .size = 32, .color = {255, 255, 255, 255}, .embossed = true});
        title->y = -120;
        title->id = "title";
        clock_ = newText(view, "0", {.font = "JotiOne-Regular", .size = 22});
        clock_->x = 200;
        clock_->y = -130;
        clock_->id = "clock";
        auto levelText = newText(view, "Level " + std::to_string(level), {.size = 18});
        levelText->x = -190;
        levelText->y = -130;
        levelText->id = "level";

        board_ = newRect(view, 120, 80, DemoLayout::kBoard);
        board_->x = DemoLayout::kBoardX;
        board_->y = DemoLayout::kBoardY;
        board_->id = "board";

        wok_ = newImage(view, "images/wok.png", 88, 60);
        wok_->x = DemoLayout::kWokX;
        wok_->y = DemoLayout::kWokY;
        wok_->id = "wok";
        wok_->touchListener = [this](const TouchEvent& e) { return dragWok(e); };

        auto button = newRect(view, 120, 36, DemoLayout::kButton);
        button->x = DemoLayout::kButtonX;
        button->y = DemoLayout::kButtonY;
        button->id = "tap";
        button->tapListener = [](const TapEvent&) {
            runtime().audio().play("sound/tapsound.mp3");
            consoleLine("demo: tap");
            return true;
        };
        auto label = newText(view, "Tap", {.size = 20});
        label->x = DemoLayout::kButtonX;
        label->y = DemoLayout::kButtonY;

        // One tick a second, as the level clocks do.
        rt.timers.start(1000, [this](const TimerEvent& e) {
            // The timer can tick when the text no longer exists, so the handle is tested first.
            // The text is the timer's own count, not a sum kept here.
            if (clock_) clock_->setText(std::to_string(e.count));
        }, 0);
        // Unlike onKeyEvent in back_key.cpp, this listener quits at once without asking. Returning
        // false leaves other keys and phases unhandled.
        rt.input.keyListeners.add([](const KeyEvent& e) {
            if (e.keyName != "back" || e.phase != "down") return false;
            consoleLine("demo: back");
            runtime().quit(0);
            return true;
        });
    }

    void clean() override { consoleLine("demo: clean"); }

private:
    // Handles one touch on the wok from press to release. Began must come first, because it sets
    // the offsets that Moved adds; the result is true for each phase as long as the wok exists.
    bool dragWok(const TouchEvent& e) {
        Image* wok = wok_.get();
        if (!wok) return false;
        Runtime& rt = runtime();
        switch (e.phase) {
            case TouchPhase::Began:
                wok->toFront();
                rt.input.setFocus(wok);
                // Keeps the grabbed point under the finger instead of making the wok jump to it:
                // with the wok at x -120 and a touch at -100 the offset is -20, so a move to 30
                // puts the wok at 10.
                offsetX_ = wok->x - e.x;
                offsetY_ = wok->y - e.y;
                break;
            case TouchPhase::Moved:
                wok->x = e.x + offsetX_;
                wok->y = e.y + offsetY_;
                break;
            case TouchPhase::Ended:
            // A cancelled touch counts as a release, so the wok is not left lying wherever the
            // touch broke off.
            case TouchPhase::Cancelled:
                if (board_ && wok->contentBounds().overlaps(board_->contentBounds())) {
                    consoleLine("demo: dropped on the board");
                } else {
                    rt.tweens.to(wok_, {.time = DemoLayout::kGlideBack, .easing = easing::outExpo,
                                        .x = DemoLayout::kWokX, .y = DemoLayout::kWokY});
                }
                break;
        }
        return true;
    }

    Handle<Image> wok_;
    Handle<Rect> board_;
    Handle<Text> clock_;
    double offsetX_ = 0, offsetY_ = 0;
};
}  // namespace

bool startDemo(platform::automation::Launch& launch, bool zarvik) {
    zarvikEdition = zarvik;
    launch.runtime.scenes.add<DemoScene>("demo");
    launch.driver.flags.define("level", [](const std::string& value) {
        try {
            std::size_t used = 0;
            int n = std::stoi(value, &used);
            // stoi stops at the first character it cannot use, so "7x" gives 7 with used at 1 of 2
            // characters and is refused. 0 and 14 are out of range, and level changes only after
            // these checks.
            if (used != value.size() || n < 1 || n > 13) return false;
            level = n;
            return true;
        } catch (...) {
            return false;
        }
    });
    // Comes last because the scene must be registered, and the edition stored, before it is
    // entered.
    launch.runtime.scenes.gotoScene("demo");
    return true;
}

}  // namespace stallora::app

// The score line above a level (logo, time, score and the pause button), the same for both
// kinds of level: texts, places, and the drawing of it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/display/display.h"
#include "scenes/level/placement.h"

namespace stallora::level {

struct ScoreLineTexts {
    std::string_view score;
    std::string_view time;
    bool helveticaFonts;  // the Chinese texts switch both global fonts to "Helvetica"
};
// By the language code; any code but "zhtw" and "zhcn" reads English.
ScoreLineTexts scoreLineTexts(std::string_view lang);

// Offsets along the top right, each from the previous element's edge, right to left.
struct ScoreLineLayout {
    Placement pauseButton;        // "images/button_pause_n.png", pressed "images/button_pause_s.png"
    std::string_view pauseButtonPressed;
    double pauseRightInset;       // its top-right corner from the content area's right edge
    double pauseTopInset;
    double scoreValueRightInset;  // the score value is right-aligned here
    double scoreLabelGap;         // the score label's right edge this far left of that
    double timeValueGap;
    double timeLabelGap;
    int fontSize;                 // values in the number font, labels in the text font, white
    std::string_view scoreStart;  // shown before the level start sets "0"
};
extern const ScoreLineLayout kScoreLine;

// The logo at the top left grows with the letterbox margin above the stage.
struct LogoSize {
    double width;
    double height;
};
LogoSize logoSize(double marginAbove);
inline constexpr std::string_view kLogo = "images/logo.png";

// What a level's view is built with: the score line's texts, the fonts of the run, and what the
// pause button does.
struct LevelViewSetup {
    ScoreLineTexts texts;
    std::string numberFont;
    std::string textFont;
    std::function<void()> onPause;  // the pause button was pressed
};

// The group "scoreline" (logo, "pause", "scoreValue", "scoreLabel", "timeValue", "timeLabel")
// and the two values the level keeps up to date.
struct ScoreLine {
    platform::Handle<platform::Group> group;
    platform::Handle<platform::Text> scoreValue;
    platform::Handle<platform::Text> timeValue;

    void showScore(long long score) const {
        if (scoreValue) scoreValue->setText(std::to_string(score));
    }
    void showTime(int seconds) const {
        if (timeValue) timeValue->setText(std::to_string(seconds));
    }
};
// `startTime` is the time shown before the first tick.
ScoreLine drawScoreLine(platform::Group& parent, const LevelViewSetup& setup, int startTime);

}  // namespace stallora::level

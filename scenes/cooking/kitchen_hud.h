// The score line above the kitchen, the pause screen laid over it, and the sounds the level
// loads: texts, pictures and places for the view to build.
#pragma once

#include <array>
#include <string_view>

#include "scenes/cooking/kitchen_layout.h"

namespace stallora::cooking {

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

inline constexpr std::string_view kBackgroundLoop = "sound/street_rest.mp3";  // channel 1, looping
inline constexpr std::string_view kTapSound = "sound/tapsound.mp3";
// Every sound the level loads, and releases when it is cleaned.
extern const std::array<std::string_view, 11> kLevelSounds;

}  // namespace stallora::cooking

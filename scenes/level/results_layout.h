// Where the results overlay puts things (stage units from the centre) and its timings.
#pragma once

#include "platform/clock.h"
#include "platform/display/geometry.h"

namespace stallora::level::layout {

inline constexpr platform::Millis kShadeFadeMs = 100;
inline constexpr double kShadeAlpha = 0.85;
inline constexpr platform::Millis kPanelDelayMs = 200;
inline constexpr platform::Millis kControlsDelayMs = 201;
// A login that has not answered by the HTTP client's own time-out (and a second more) is given
// up: the form shows Retry.
inline constexpr platform::Millis kLoginGraceMs = 1000;
inline constexpr platform::Millis kDefaultHttpTimeoutMs = 30'000;

inline constexpr double kStageWidth = 480;

// While a banner shows, a column it would cover sits this far below it.
inline constexpr double kBelowBannerGap = 3;

// Left half: the score line, then the ten best.
inline constexpr double kLeftEdge = -222;
inline constexpr double kScoreLineY = -113;
inline constexpr double kCreditsGap = 14;
inline constexpr double kListLeft = -222, kListTop = -96;
inline constexpr double kListWidth = 200, kListHeight = 250;
inline constexpr double kRowHeight = 18;
inline constexpr double kRowTextInset = 10;
// A dark plate behind the white texts of the left half, so they read on the light panel.
inline constexpr double kPlateLeft = -230, kPlateTop = -128, kPlateWidth = 224, kPlateHeight = 222;
inline constexpr platform::Color kPlateColor{30, 42, 68, 225};

// Right half.
inline constexpr double kRightX = 120;
inline constexpr double kStarY = -52;           // "images/rilva_score.png", 125 × 150
inline constexpr double kGoodStarY = -58;       // "images/rilva_good.png", 78 × 103
inline constexpr double kEntryLabelY = -104;
inline constexpr double kEntryY = -76;
inline constexpr double kEntryWidth = 180, kEntryHeight = 30, kEntryHeightAndroid = 40;
inline constexpr double kEntryFontSize = 18, kEntryFontSizeAndroid = 14;
inline constexpr double kSubmitY = -33;
inline constexpr double kShareY = 45;
inline constexpr double kLongButtonWidth = 180, kLongButtonHeight = 35;
inline constexpr double kButtonWidth = 80, kButtonHeight = 35;
inline constexpr double kRestartX = 75, kExitX = 165, kButtonRowY = 92;
inline constexpr double kLabelPlateWidth = 190, kLabelPlateHeight = 22;

inline constexpr double kScoreFontSize = 16;
inline constexpr double kEntryLabelFontSize = 14;
inline constexpr double kButtonFontSize = 14;
inline constexpr double kRowFontSize = 12;

}  // namespace stallora::level::layout

// Where the account screen and the leaderboard screen put things (stage units from the centre,
// x right, y down), their sizes, fonts and timings.
#pragma once

#include "platform/clock.h"
#include "platform/display/geometry.h"
#include "platform/display/text.h"

namespace stallora::account::layout {

inline constexpr platform::Color kGreyBackground{161, 161, 161, 255};
inline constexpr platform::Color kWhite{255, 255, 255, 255};
inline constexpr platform::Color kFieldInk{30, 42, 68, 255};
inline constexpr double kStageWidth = 480, kStageHeight = 320;
inline constexpr const char* kBackgroundPicture = "images/bg_sub.png";

// The close button in the top right corner of the stage.
inline constexpr double kCloseSize = 44;
inline constexpr double kCloseX = kStageWidth / 2 - kCloseSize / 2;
inline constexpr double kCloseY = -kStageHeight / 2 + kCloseSize / 2;

inline constexpr double kLeftEdge = -228;

// The account screen.
inline constexpr double kTitleY = -130;
inline constexpr double kTitleFontSize = 16;
inline constexpr double kLabelFontSize = 14;
inline constexpr double kEmailRowY = -86;
inline constexpr double kFieldX = -40;  // the fields' centre: their left edge 90 right of the labels'
inline constexpr double kFieldWidth = 180;
inline constexpr double kFieldHeight = 30, kFieldHeightAndroid = 40;
// The password row lies this far below the e-mail field, so the taller Android fields keep apart
// too (30-high fields: the password row at -46).
inline constexpr double kRowGap = 10;
inline constexpr double kFieldFontSize = 18, kFieldFontSizeAndroid = 14;
inline constexpr platform::Millis kFieldsDelayMs = 201;
inline constexpr double kSaveWidth = 100;
inline constexpr double kSaveX = kFieldX + kFieldWidth / 2 + 12 + kSaveWidth / 2;
inline constexpr double kSaveFontSize = 20;
inline constexpr double kDescriptionBelowPassword = 36;  // the description's centre below the password row's
// The Zarvik edition's bonus, in the lower middle.
inline constexpr double kBonusTitleY = 60;
inline constexpr double kBonusButtonY = 96;
inline constexpr double kBonusButtonWidth = 130;
inline constexpr double kBonusFontSize = 16;

// The leaderboard screen.
inline constexpr double kBoardTitleY = -130;
inline constexpr double kBoardTitleFontSize = 24;
inline constexpr double kHighScoreY = -97;  // clear of the title's line, and of the first row
inline constexpr double kHighScoreFontSize = 18;
// With the banner at the screen's top-left corner, the title and the high score share one line
// just below it, so neither is hidden, and the list starts below that line. The account screen's
// header, rows and description move down together just below the banner.
inline constexpr double kBelowBannerGap = 4;
inline constexpr double kHeadingGap = 16;
inline constexpr double kListBelowHeading = 6;
inline constexpr double kListWidth = 400, kListHeight = 220;
inline constexpr double kListCentreBelow = 20;  // the list's centre lies this far below the stage centre
inline constexpr double kRowHeight = 48;
inline constexpr double kRowTextInset = 10;
inline constexpr double kRowFontSize = 12;

}  // namespace stallora::account::layout

// The standard edition's level selection as data: its twelve levels on four pages of three,
// its texts in the three languages, and where everything sits on the stage.
#pragma once

#include <array>
#include <string>

#include "platform/clock.h"
#include "scenes/menus/level_unlocks.h"

namespace stallora::menus {

inline constexpr const char* kLevelSelectScene = "new_levelselect";
inline constexpr std::size_t kSlotsPerPage = 3;

// Level 6, the signing level, is on no page.
inline constexpr std::array<LevelEntry, 12> kStandardLevels{{
    {1, LevelGate::Open, "", 0, 90, 1},
    {2, LevelGate::TotalScore, "", 0, 95, 1},
    {3, LevelGate::Bought, "level3", 2000, 100, 1.2},
    {4, LevelGate::Bought, "level4", 4000, 105, 1.2},
    {5, LevelGate::Bought, "level5", 6000, 110, 1.2},
    {7, LevelGate::Bought, "level7", 8000, 115, 1.25},
    {8, LevelGate::Bought, "level8", 10000, 120, 1.3},
    {9, LevelGate::Bought, "level9", 15000, 125, 1.35},
    {10, LevelGate::Bought, "level10", 25000, 130, 1.4},
    {11, LevelGate::Bought, "level11", 35000, 135, 1.45},
    {12, LevelGate::Bought, "level12", 50000, 140, 1.5},
    {13, LevelGate::Bought, "level13", 70000, 145, 1.55},
}};

struct LevelSelectTexts {
    std::string title;
    std::string totalWord;
    std::string creditsWord;
    std::string shortCreditsWord;  // in the unlock label
    std::string play;
    std::string unlock;
    std::string scoreLockWord;     // level 2's lock label
    std::string timeWord;          // info line
    std::string scoreWord;         // info line
    std::string nextPage;
    std::string ok;
};
// By language code; every code but "zhtw" and "zhcn" reads English.
const LevelSelectTexts& levelSelectTexts(const std::string& lang);

// The composed texts.
std::string totalLine(const LevelSelectTexts& t, long long totalScore);
std::string unlockLabel(const LevelSelectTexts& t, long long price);   // "Unlock 2000 Cr"
std::string scoreLockLabel(const LevelSelectTexts& t);                 // "Score >5000"
std::string infoLine(const LevelSelectTexts& t, const LevelEntry& entry);  // "Time: 100s\nScore x1.2"
std::string labelText(const LevelSelectTexts& t, LevelLabel label, const LevelEntry& entry);

// The level's picture button, "images/level/btn3.png".
std::string levelPicture(int level);

namespace level_layout {
// Clear of the 320 × 50 banner at the screen's top-left corner.
inline constexpr double kSlotX[kSlotsPerPage] = {-155, 0, 155};
inline constexpr double kTitleX = 0, kTitleY = -100;
inline constexpr double kTotalX = -225, kCreditsX = 15, kLinesY = -76;
inline constexpr double kPictureY = -26, kPictureWidth = 110, kPictureHeight = 70;
inline constexpr double kInfoY = 30, kInfoWidth = 140;
inline constexpr double kSlotY = 74, kSlotWidth = 146, kSlotHeight = 35;
inline constexpr double kNextX = 185, kNextY = 124, kNextWidth = 80, kNextHeight = 30;
inline constexpr double kCloseX = 216, kCloseY = -136, kCloseSize = 44;
inline constexpr double kTitleSize = 22, kLineSize = 16, kInfoSize = 13, kSlotLabelSize = 13, kNextLabelSize = 14;
}  // namespace level_layout

}  // namespace stallora::menus

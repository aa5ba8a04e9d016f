// The Zarvik edition's level selection as data: levels 1, 2, 3 and the signing level 6 on one
// page, drawn in the background picture; each with its button, and the scene it leads to.
#pragma once

#include <array>
#include <string>

#include "scenes/menus/level_unlocks.h"

namespace stallora::menus {

inline constexpr const char* kZarvikLevelSelectScene = "levelselect";

struct ZarvikLevel {
    LevelEntry entry;
    double x, y;       // the button's centre, under the level's card in the background
    bool longButton;   // "images/button_long.png", else "images/button.png"
    const char* scene; // where playing it leads
};

inline constexpr std::array<ZarvikLevel, 4> kZarvikLevels{{
    {{1, LevelGate::Open, "", 0, 90, 1}, -145, -2, false, "tutorial"},
    {{2, LevelGate::TotalScore, "", 0, 95, 1}, 0, -2, false, "tutorial"},
    {{3, LevelGate::Bought, "level3", 4000, 100, 1.2}, 145, -2, true, "tutorial"},
    {{6, LevelGate::Open, "", 0, 60, 1}, -145, 126, true, "tutorial_sign"},
}};

// The background, with the levels drawn in it, by language.
std::string zarvikLevelsPicture(const std::string& lang);

namespace zarvik_layout {
inline constexpr double kTitleY = -138, kLinesY = -114;
inline constexpr double kShortWidth = 110, kShortHeight = 32;
inline constexpr double kLongWidth = 146, kLongHeight = 35;
inline constexpr double kLabelSize = 13;
}  // namespace zarvik_layout

}  // namespace stallora::menus

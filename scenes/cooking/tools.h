// What the owned tools change: business time, the score factor and the tool pictures.
#pragma once

#include <string>
#include <string_view>

#include "scenes/cooking/owned.h"

namespace stallora::cooking {

// The level number the kitchen plays: a number the business-time table does not cover becomes 1
// (the caller sets the global level to it).
int levelOrDefault(int level);
// Seconds the level runs: the level's base time plus the bonus of every owned wok and spatula.
int businessTime(int level, const Owned& owned);
// The final score factor in hundredths (100 = ×1.0, 215 = ×2.15).
int scoreFactorPercent(int level, const Owned& owned);
// levelScore × factor, rounded to the nearest whole number, halves upward (−5.5 gives −5).
long long finalScore(long long levelScore, int factorPercent);

// The level's background, "images/bg<level>.png"; numbers above the last level use its picture.
std::string backgroundPicture(int level);

std::string_view wokPicture(const Owned& owned);
// The spatula picture for the best spatula owned.
std::string_view getSpatula(const Owned& owned);
std::string_view knifePicture(const Owned& owned);
std::string_view cuttingBoardPicture(const Owned& owned);
// Taps that turn a crab or lobster on the board into cut food (two with the gold knife).
int chopsNeeded(const Owned& owned);

struct PictureSize {
    int width;
    int height;
};
PictureSize wokPictureSize(std::string_view picture);

}  // namespace stallora::cooking

/*
 * Answers from constant tables what a level number and the owned tools lead to: playing time,
 * score factor, pictures and number of chops. Time and background first settle the level through
 * levelOrDefault, while the score factor looks up the number as given. Bonuses of owned tools add
 * up, but a picture comes from the first matching row alone. No state is kept between calls.
 */
#include "scenes/cooking/tools.h"

#include <algorithm>
#include <array>

namespace stallora::cooking {

namespace {

struct LevelRow {
    int level;
    int baseTime;      // seconds
    int factorBonus;   // hundredths added to the final score factor
};
// There is no row for 6, so level 6 plays as level 1 with a base time of 90.
constexpr std::array<LevelRow, 12> kLevels{{
    {1, 90, 0}, {2, 95, 0}, {3, 100, 20}, {4, 105, 20}, {5, 110, 20}, {7, 115, 25},
    {8, 120, 30}, {9, 125, 35}, {10, 130, 40}, {11, 135, 45}, {12, 140, 50}, {13, 145, 55},
}};
constexpr int kLastLevel = 13;  // and every number above it: the base time of 13

struct ToolBonus {
    std::string_view key;
    int seconds;
};
constexpr std::array<ToolBonus, 18> kTimeBonus{{
    {"wok", 0}, {"wok2", 5}, {"wok3", 9}, {"wok4", 5}, {"wok5", 5}, {"wok6", 5}, {"wok7", 5},
    {"wok8", 5}, {"wok9", 9},
    {"spatula", 9}, {"spatula3", 9}, {"spatula4", 9}, {"spatula5", 5}, {"spatula6", 5},
    {"spatula7", 5}, {"spatula8", 5}, {"spatula9", 5}, {"spatula10", 9},
}};
// The field is called seconds, but here it holds hundredths; sumOwned just returns the unit of the
// table it is given.
constexpr std::array<ToolBonus, 4> kFactorBonus{{  // hundredths
    {"wok6", 10}, {"wok9", 20}, {"spatula7", 10}, {"spatula10", 20},
}};

struct ToolPicture {
    std::string_view key;
    std::string_view picture;
};
// Best first: the first owned row wins.
constexpr std::array<ToolPicture, 9> kWokPictures{{
    {"wok9", "images/wok_9.png"}, {"wok8", "images/wok_8.png"}, {"wok7", "images/wok_7.png"},
    {"wok6", "images/wok_6.png"}, {"wok5", "images/wok_5.png"}, {"wok4", "images/wok_4.png"},
    {"wok3", "images/wok_3.png"}, {"wok2", "images/wok_2.png"}, {"", "images/wok.png"},
}};
constexpr std::array<ToolPicture, 10> kSpatulaPictures{{
    {"spatula10", "images/spatula_10.png"}, {"spatula9", "images/spatula_9.png"},
    {"spatula8", "images/spatula_8.png"}, {"spatula7", "images/spatula_7.png"},
    {"spatula6", "images/spatula_6.png"}, {"spatula5", "images/spatula_5.png"},
    {"spatula4", "images/spatula_4.png"}, {"spatula3", "images/spatula_3.png"},
    {"spatula", "images/spatula_2.png"}, {"", "images/spatula_1.png"},
}};

template <std::size_t N>
std::string_view bestOwned(const std::array<ToolPicture, N>& table, const Owned& owned) {
    // A row with an empty key matches without any purchase, so rows placed after it would never be
    // reached.
    for (const auto& row : table)
        if (row.key.empty() || owned.has(row.key)) return row.picture;
    return table.back().picture;
}

template <std::size_t N>
int sumOwned(const std::array<ToolBonus, N>& table, const Owned& owned) {
    // Older tools keep counting beside newer ones: wok2 and wok3 together give 5 + 9 = 14 seconds.
    int sum = 0;
    for (const auto& row : table)
        if (owned.has(row.key)) sum += row.seconds;
    return sum;
}

// Numbers above 13 get the row of 13; 6, 0 and negative numbers have no row and give null.
const LevelRow* findLevel(int level) {
    if (level > kLastLevel) level = kLastLevel;
    for (const auto& row : kLevels)
        if (row.level == level) return &row;
    return nullptr;
}

}  // namespace

// A number above 13 is returned unchanged, so 20 stays 20 although it uses the row of 13.
int levelOrDefault(int level) { return findLevel(level) ? level : 1; }

std::string backgroundPicture(int level) {
    // levelOrDefault lets high numbers through, so the minimum brings them down to the last
    // picture: 20 gives bg13, while 6 gives bg1.
    return "images/bg" + std::to_string(std::min(levelOrDefault(level), kLastLevel)) + ".png";
}

int businessTime(int level, const Owned& owned) {
    // The pointer is never null, because levelOrDefault returns only numbers that have a row; this
    // relies on the row for level 1. Level 8 with wok9 and spatula7 runs 120 + 9 + 5 = 134
    // seconds.
    return findLevel(levelOrDefault(level))->baseTime + sumOwned(kTimeBonus, owned);
}

int scoreFactorPercent(int level, const Owned& owned) {
    // Only the levels of the table add to the factor; a number above 13 plays 13's time but
    // has no factor row of its own.
    int levelBonus = 0;
    for (const auto& row : kLevels)
        if (row.level == level) levelBonus = row.factorBonus;
    // Level 13 with wok6, wok9, spatula7 and spatula10 gives 100 + 55 + 60 = 215.
    return 100 + levelBonus + sumOwned(kFactorBonus, owned);
}

long long finalScore(long long levelScore, int factorPercent) {
    long long hundredths = levelScore * factorPercent + 50;
    // Floor division, so that halves go upward for negative scores too.
    long long q = hundredths / 100;
    // Division cuts toward zero, so a negative remainder needs one step down: -7 at 110 gives
    // -720, cut to -7, then -8. For -5 at 110 it is exactly -500, so -5 stays.
    if (hundredths % 100 != 0 && hundredths < 0) --q;
    return q;
}

std::string_view wokPicture(const Owned& owned) { return bestOwned(kWokPictures, owned); }
std::string_view getSpatula(const Owned& owned) { return bestOwned(kSpatulaPictures, owned); }

std::string_view knifePicture(const Owned& owned) {
    return owned.has("knife2") ? "images/knife_2.png" : "images/knife.png";
}

std::string_view cuttingBoardPicture(const Owned& owned) {
    return owned.has("knife2") ? "images/cuttingboard_knife2.png" : "images/cuttingboard.png";
}

int chopsNeeded(const Owned& owned) { return owned.has("knife2") ? 2 : 3; }

PictureSize wokPictureSize(std::string_view picture) {
    // The size is chosen by the path text, so these names must match those in kWokPictures; other
    // paths get the default size.
    if (picture == "images/wok_6.png" || picture == "images/wok_5.png" || picture == "images/wok_4.png")
        return {140, 60};
    return {123, 61};
}

}  // namespace stallora::cooking

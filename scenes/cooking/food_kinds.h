// The thirteen food kinds: what a customer pays for each, what its raw ingredient costs, and
// which purchase lets customers order it.
#pragma once

#include <array>
#include <string_view>

namespace stallora::cooking {

using FoodKind = int;  // 0 to 12, or kNoFood

inline constexpr FoodKind kNoFood = -1;
inline constexpr FoodKind kClam = 0;
inline constexpr FoodKind kCrab = 1;
inline constexpr FoodKind kLobster = 2;
inline constexpr FoodKind kShrimp = 3;
inline constexpr FoodKind kBeer = 4;
inline constexpr FoodKind kRice = 5;
inline constexpr FoodKind kNoodle = 6;
inline constexpr FoodKind kRiceClam = 7;
inline constexpr FoodKind kRiceShrimp = 8;
inline constexpr FoodKind kRiceLobster = 9;
inline constexpr FoodKind kNoodleClam = 10;
inline constexpr FoodKind kNoodleShrimp = 11;
inline constexpr FoodKind kNoodleLobster = 12;
inline constexpr int kFoodKindCount = 13;

struct FoodInfo {
    std::string_view name;
    int price;                  // paid by a customer for a correct serve
    int cost;                   // taken when the raw ingredient is put to use (0: none of its own)
    std::string_view purchase;  // needed before customers order it; empty: always orderable
    std::string_view eating;    // the customers' sequence when it is served to them
};

inline constexpr std::array<FoodInfo, kFoodKindCount> kFoods{{
    {"clam", 100, 50, "", "clam"},
    {"crab", 130, 50, "", "crab"},
    {"lobster", 130, 50, "", "lobster"},
    {"shrimp", 100, 50, "", "shrimp"},
    {"beer", 50, 20, "", "drink"},
    {"rice", 100, 40, "rice", "rice"},
    {"noodle", 100, 30, "noodle", "noodle"},
    {"rice_clam", 250, 0, "rice_clam", "rice"},
    {"rice_shrimp", 250, 0, "rice_shrimp", "rice"},
    {"rice_lobster", 300, 0, "rice_lobster", "rice"},
    {"noodle_clam", 250, 0, "noodle_clam", "noodle"},
    {"noodle_shrimp", 250, 0, "noodle_shrimp", "noodle"},
    {"noodle_lobster", 300, 0, "noodle_lobster", "noodle"},
}};

inline bool isFoodKind(FoodKind kind) { return kind >= 0 && kind < kFoodKindCount; }
// Only a valid kind may be looked up.
inline const FoodInfo& foodInfo(FoodKind kind) { return kFoods[static_cast<std::size_t>(kind)]; }

// Noodles and the three noodle dishes.
inline bool isNoodleDish(FoodKind kind) {
    return kind == kNoodle || kind == kNoodleClam || kind == kNoodleShrimp || kind == kNoodleLobster;
}
// The foods that go onto the cutting board before they can fry.
inline bool needsCutting(FoodKind kind) { return kind == kCrab || kind == kLobster; }

}  // namespace stallora::cooking

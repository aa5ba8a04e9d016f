// The kitchen's times and thresholds in one place: frying, burning, patience, busy tables,
// the cockroach and the registered timers' names.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "scenes/cooking/food_kinds.h"
#include "scenes/level/cockroach.h"
#include "scenes/level/level_round.h"
#include "scenes/level/sounds.h"

namespace stallora::cooking {

using level::kTickMs;  // the round's clock ticks once a second

// Frying, in ticks with the fire on.
inline constexpr int kDoneTicks = 7;          // the food is done (and sparkles) at 7
inline constexpr int kCombineMaxCook = 6;     // combining needs cookTicks at most 6
inline constexpr int kBurnAfter = 4;          // burnt once burnTicks goes above 4
// The wok food's frame (1 to 4) for its cookTicks.
inline int wokFrame(int cookTicks) {
    if (cookTicks <= 2) return 1;
    if (cookTicks <= 4) return 2;
    if (cookTicks <= 6) return 3;
    return 4;
}

inline constexpr platform::Millis kChopStrokeMs = 200;  // knife down; the chop lands at its end
inline constexpr platform::Millis kStirMs = 2 * kChopStrokeMs;  // spatula down and up; no stir meanwhile
inline constexpr platform::Millis kSparkleMs = 800;

// Customers.
inline constexpr platform::Millis kPatienceMs = 33000;
inline constexpr platform::Millis kAngryMs = kPatienceMs - 10000;
inline constexpr platform::Millis kComplainMs = 1500;   // after a time-out
inline constexpr platform::Millis kEatMs = 2000;
inline constexpr platform::Millis kWrongDishMs = 1500;
inline constexpr platform::Millis kDrinkMs = 4000;
inline constexpr platform::Millis kWrongBeerMs = 600;
inline constexpr int kOrderChanceDraw = 20;  // 1..20 drawn; above 10 a table may order
inline constexpr int kOrderChanceAbove = 10;

// The cockroach is the level kinds' shared one.
using level::kCockBase;
using level::kCockBonusSeconds;
using level::kCockSpread;
using level::kCockSquashedMs;
using level::kCockGapTimer;
using level::kCockSquashedTimer;

// The customers' sequences the kitchen asks for.
inline constexpr std::string_view kNormal = "normal";
inline constexpr std::string_view kOrder = "order";
inline constexpr std::string_view kAngry = "angry";
inline constexpr std::string_view kWrong = "wrong";

// The sounds the kitchen plays.
namespace sound {
using level::sound::kChop;
inline constexpr std::string_view kFrying = "sound/frying_food.mp3";
inline constexpr std::string_view kStir = "sound/fry2.mp3";
inline constexpr std::string_view kFireOff = "sound/turnoff_fire.mp3";
inline constexpr std::string_view kBottleOpen = "sound/bottleopen.mp3";
inline constexpr std::string_view kEating = "sound/eating.mp3";
inline constexpr std::string_view kToast = "sound/toast.mp3";
using level::sound::kWrong;
using level::sound::kDeadCock;
}  // namespace sound

// Names in the timer registry. Tables count from 0 in "newTimerTable", from 1 in the others,
// as the game has always named them.
inline std::string complainTimerName(int table) { return "newTimerTable" + std::to_string(table); }
inline std::string eatTimerName(int table, bool wrong) {
    return "newTimerDoneTable" + std::to_string(table + 1) + (wrong ? "Wrong" : "");
}
inline std::string drinkTimerName(int table, bool wrong) {
    return "newTimerBeerTable" + std::to_string(table + 1) + (wrong ? "Wrong" : "");
}
inline std::string sparkleTimerName(int wok) { return "newTimerStar" + std::to_string(wok + 1); }

// Combining a food with what fries in a wok into one of the six dishes; rows are tried in order.
struct CombineRow {
    FoodKind dropped;
    bool cut;          // the cut food from the board, not a counter item
    FoodKind inWok;
    FoodKind dish;
};
// A food dropped on rice or noodles.
inline constexpr std::array<CombineRow, 6> kCombineOntoStaple{{
    {kClam, false, kNoodle, kNoodleClam},
    {kShrimp, false, kNoodle, kNoodleShrimp},
    {kLobster, true, kNoodle, kNoodleLobster},
    {kClam, false, kRice, kRiceClam},
    {kShrimp, false, kRice, kRiceShrimp},
    {kLobster, true, kRice, kRiceLobster},
}};
// Rice or noodles dropped on seafood.
inline constexpr std::array<CombineRow, 6> kCombineOntoSeafood{{
    {kRice, false, kClam, kRiceClam},
    {kRice, false, kShrimp, kRiceShrimp},
    {kRice, false, kLobster, kRiceLobster},
    {kNoodle, false, kClam, kNoodleClam},
    {kNoodle, false, kShrimp, kNoodleShrimp},
    {kNoodle, false, kLobster, kNoodleLobster},
}};

}  // namespace stallora::cooking

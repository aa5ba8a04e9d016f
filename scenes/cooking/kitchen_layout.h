// The kitchen's layout as data: where every picture, zone, button and customer lies, and the
// drop zones the view tests a dropped object against. Stage units from the stage centre,
// x to the right and y downward.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "scenes/cooking/food_kinds.h"
#include "scenes/level/cockroach.h"
#include "scenes/level/collision.h"
#include "scenes/level/placement.h"

namespace stallora::cooking {

// What the kitchen shares with the other level kind, by its short names.
using level::hasCollided;
using level::Placement;
using level::Point;
using level::Rect;
using level::kCockroach;

inline constexpr int kWoks = 2;    // 0 the right wok (always there), 1 the left (bought as `wok`)
inline constexpr int kTables = 3;  // 0 left, 1 middle, 2 right

// The invisible rectangles (and the plate picture) that drops are judged against.
enum class Zone : std::uint8_t { Board, Wok0, Wok1, Plate, Bin, Table0, Table1, Table2, BottleCap };
inline constexpr int kZoneCount = 9;

inline Zone wokZone(int wok) { return wok == 0 ? Zone::Wok0 : Zone::Wok1; }
inline Zone tableZone(int table) { return static_cast<Zone>(static_cast<int>(Zone::Table0) + table); }

// The zones a dropped object overlaps.
class ZoneSet {
public:
    constexpr ZoneSet() = default;
    constexpr ZoneSet(std::initializer_list<Zone> zones) {
        for (Zone z : zones) add(z);
    }
    constexpr ZoneSet& add(Zone z) {
        bits_ |= static_cast<std::uint16_t>(1u << static_cast<int>(z));
        return *this;
    }
    constexpr bool has(Zone z) const { return (bits_ >> static_cast<int>(z)) & 1u; }
    constexpr bool empty() const { return bits_ == 0; }

private:
    std::uint16_t bits_ = 0;
};

const Rect& zoneRect(Zone zone);
// Every zone that the dropped object's screen rectangle overlaps, by `hasCollided`.
ZoneSet zonesHit(const Rect& dropped);

// Raw foods on the counter, with their looping frame lists (empty: a still picture).
struct CounterFood {
    FoodKind kind;
    Placement place;
    int frames;                       // frames in the strip
    std::array<int, 4> sequence;      // 1-based frames, 0 ends the list
    int sequenceMs;                   // loop length
};
extern const std::array<CounterFood, 6> kCounterFoods;
const CounterFood* counterFood(FoodKind kind);

struct KitchenLayout {
    Placement beer;           // strip of 6 frames
    Placement opener;
    Placement board;          // strip: frame 1 free, frame 2 busy (picture by the knife owned)
    Placement knife;          // picture by the knife owned
    std::array<Placement, kWoks> wokPictures;  // picture by the best wok owned
    std::array<Point, kWoks> wokFood;          // the wok zone's centre: food and sparkle lie here
    std::array<Placement, kWoks> flames;
    std::array<Placement, kWoks> fireOffButtons;
    std::array<Placement, kWoks> spatulas;     // picture by the best spatula owned
    std::array<Placement, kWoks> sparkles;
    Placement plate;
    Point platedDish;          // 2 units above the plate's centre
    double platedDishScale;
    std::array<Point, kTables> bubbles;
    Point cutFood;             // the board zone's centre
    // The raw crab or lobster on the board: the counter's strip, still, at frame 1. The lobster
    // lies this far below the board zone's centre, the crab at it.
    double rawLobsterBelowBoard;
    double rawLobsterOnBoardScale;
    double rawCrabOnBoardScale;
};
extern const KitchenLayout kLayout;

// How the view moves things: the knife and the spatula strike down (ease-in) and come back up
// (ease-out), each way in 200 ms.
inline constexpr int kStrokeMs = 200;
inline constexpr int kKnifeStroke = 20;        // units down and up again
inline constexpr int kSpatulaStroke = 15;      // units down and up again
inline constexpr int kSpatulaTurnDegrees = 10;

// Customers, back to front in drawing order.
struct Customer {
    std::string_view id;
    int table;
    bool orderer;
    Placement place;  // strip by frame size
    int frames;
    int normalMs;     // the "normal" loop
};
extern const std::array<Customer, 7> kCustomers;

}  // namespace stallora::cooking

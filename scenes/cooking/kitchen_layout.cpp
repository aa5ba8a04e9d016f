/*
 * Holds the kitchen's fixed geometry as constant tables, and tells from them which zones a dropped
 * rectangle overlaps and which counter entry belongs to a food kind. The tables are filled by
 * position, so order carries meaning: the zones follow the Zone enum, and the layout follows the
 * fields of KitchenLayout.
 */
#include "scenes/cooking/kitchen_layout.h"

namespace stallora::cooking {

namespace {

// Centre x, centre y, width and height, in the order of Zone, because the enum's value is used as
// the index. Wok 0 at {4, 82, 88, 10} spans x -40 to 48 and y 77 to 87.
constexpr std::array<Rect, kZoneCount> kZones{{
    {26, 26, 73, 10},      // cutting board, where the cut food lies
    {4, 82, 88, 10},       // wok 0
    {-122, 82, 88, 10},    // wok 1
    {-132, 37, 88, 35},    // the plate picture
    {-218, 130, 30, 50},   // bin
    {-135, -51, 150, 29},  // table 0
    {10, -2, 150, 29},     // table 1
    {162, -53, 150, 29},   // table 2
    {-220, -6, 15, 10},    // bottle cap
}};

}  // namespace

const Rect& zoneRect(Zone zone) { return kZones[static_cast<std::size_t>(zone)]; }

// Goes through all nine zones rather than stopping at the first hit, because a drop can overlap
// several; the caller decides which one wins.
ZoneSet zonesHit(const Rect& dropped) {
    ZoneSet hit;
    for (int i = 0; i < kZoneCount; ++i)
        if (hasCollided(dropped, kZones[static_cast<std::size_t>(i)])) hit.add(static_cast<Zone>(i));
    return hit;
}

const std::array<CounterFood, 6> kCounterFoods{{
    {kLobster, {"raw_lobster", "images/food/raw_lobster.png", {118, 139}, 78, 62, 0.7, 0.7}, 3, {1, 2, 3, 3}, 1000},
    {kCrab, {"raw_crab", "images/food/raw_crab.png", {194, 77}, 83, 79, 0.7, 0.7}, 2, {1, 2, 2, 0}, 1000},
    {kClam, {"raw_clam", "images/food/raw_clam.png", {117, 78}, 70, 45, 0.8, 0.8}, 1, {}, 0},
    {kShrimp, {"raw_shrimp", "images/food/raw_shrimp.png", {200, 136}, 95, 66, 0.7, 0.7}, 2, {1, 2, 2, 0}, 1000},
    {kRice, {"raw_rice", "images/food/raw_rice.png", {-68, 44}, 32, 28}, 1, {}, 0},
    {kNoodle, {"raw_noodle", "images/food/raw_noodle.png", {-32, 45}, 32, 28}, 1, {}, 0},
}};

const CounterFood* counterFood(FoodKind kind) {
    for (const auto& food : kCounterFoods)
        if (food.kind == kind) return &food;
    // Null for a kind that has no counter entry, such as a combined dish.
    return nullptr;
}

// The wok food and cut food points repeat the centres of their zones in kZones, so moving a zone
// means changing both tables.
const KitchenLayout kLayout{
    {"beer", "images/beer.png", {-216, 23}, 33, 83},
    {"opener", "images/bottle_opener.png", {-189, 50}, 33, 29},
    {"cuttingboard", "", {26, 35}, 79, 41},
    {"knife", "", {40, 0}, 50, 31},
    {{{"wok1", "", {2, 90}, 123, 61}, {"wok2", "", {-123, 90}, 123, 61}}},
    {{{4, 82}, {-122, 82}}},
    {{{"fire1", "images/fire.png", {6, 113}, 58, 16}, {"fire2", "images/fire.png", {-119, 113}, 58, 16}}},
    {{{"offBtn1", "images/button_off.png", {6, 145}, 53, 39},
      {"offBtn2", "images/button_off.png", {-125, 145}, 53, 39}}},
    {{{"spatula1", "", {40, 50}, 55, 65}, {"spatula2", "", {-85, 50}, 55, 65}}},
    {{{"stars1", "images/stars.png", {4, 82}, 63, 48}, {"stars2", "images/stars.png", {-122, 82}, 63, 48}}},
    {"plate", "", {-132, 37}, 88, 35},  // painted on the background; its rectangle takes drops
    {-132, 35},
    1.4,
    {{{-196, -111}, {-9, -89}, {137, -108}}},
    {26, 26},
    8,
    0.7,
    0.6,
};

// Each table has exactly one orderer: guestH at table 0, guestD at 1 and guestC at 2.
const std::array<Customer, 7> kCustomers{{
    {"guestG", 2, false, {"guestG", "images/people/guestG.png", {181, -82.5}, 185, 124, 0.6215, 0.58}, 46, 1200},
    {"guestB", 1, false, {"guestB", "images/people/guestB.png", {-23, -41}, 152, 143, 0.6215, 0.58}, 35, 1200},
    {"guestC", 2, true, {"guestC", "images/people/guestC.png", {108, -79.5}, 187, 172, 0.565, 0.58}, 39, 900},
    {"guestE", 0, false, {"guestE", "images/people/guestE.png", {-200, -73}, 123, 154, 0.6215, 0.58}, 24, 1200},
    {"guestF", 0, false, {"guestF", "images/people/guestF.png", {-79, -69}, 117, 156, 0.6215, 0.55}, 24, 1200},
    {"guestH", 0, true, {"guestH", "images/people/guestH.png", {-167, -92}, 188, 139, 0.6215, 0.58}, 46, 1200},
    {"guestD", 1, true, {"guestD", "images/people/guestD.png", {23, -55}, 202, 190, 0.6215, 0.58}, 49, 1200},
}};

}  // namespace stallora::cooking

/*
 * Looks up pictures, frame sizes and scales in constant tables indexed by the food kind's number.
 * The row order is therefore the link to food_kinds.h, and a new or moved kind has to be changed
 * in all four tables together. A number outside the range gives a default Sprite, or frame 0.
 */
#include "scenes/cooking/food_art.h"

#include <array>

namespace stallora::cooking {

namespace {

// The size is that of one frame, not of the whole strip; a crab frame of 113 by 70 shows at about
// 68 by 38.
struct StripRow {
    int frameWidth, frameHeight;
    double scaleX, scaleY;
};
// A surplus row fails to compile, but a missing one is silently filled with zeros, so count the
// rows after an edit.
constexpr std::array<StripRow, kFoodKindCount> kWokStrips{{
    {126, 56, 0.7, 0.7},    // clam
    {113, 70, 0.6, 0.55},   // crab
    {101, 50, 0.75, 0.75},  // lobster
    {124, 66, 0.65, 0.65},  // shrimp
    {0, 0, 1, 1},           // beer: never in a wok
    {113, 47, 0.8, 0.75},   // rice
    {103, 51, 0.8, 0.75},   // noodle
    {103, 51, 0.85, 0.8},   // rice_clam
    {103, 51, 0.9, 0.85},   // rice_shrimp
    {104, 53, 0.85, 0.8},   // rice_lobster
    {103, 51, 0.85, 0.8},   // noodle_clam
    {103, 51, 0.85, 0.8},   // noodle_shrimp
    {104, 53, 0.85, 0.8},   // noodle_lobster
}};

// One scale serves both axes, unlike in StripRow.
struct MarkRow {
    std::string_view picture;
    int width, height;
    double scale;
};
// Combined dishes reuse the mark of their base, rice or noodle. Beer's row only keeps the later
// ones in place.
constexpr std::array<MarkRow, kFoodKindCount> kBurntMarks{{
    {"images/food/clam_dirt.png", 116, 53, 0.58},
    {"images/food/crab_dirt.png", 113, 58, 0.49},
    {"images/food/lobster_dirt.png", 93, 40, 0.52},
    {"images/food/shrimp_dirt.png", 113, 56, 0.6},
    {"", 0, 0, 1},
    {"images/food/rice_dirt.png", 57, 24, 1},
    {"images/food/noodle_dirt.png", 57, 24, 1},
    {"images/food/rice_dirt.png", 57, 24, 1},
    {"images/food/rice_dirt.png", 57, 24, 1},
    {"images/food/rice_dirt.png", 57, 24, 1},
    {"images/food/noodle_dirt.png", 57, 24, 1},
    {"images/food/noodle_dirt.png", 57, 24, 1},
    {"images/food/noodle_dirt.png", 57, 24, 1},
}};

constexpr std::array<MarkRow, kFoodKindCount> kBubbles{{
    {"images/food/raw_clam.png", 75, 45, 0.58},
    {"images/food/order_crab.png", 79, 68, 0.49},
    {"images/food/order_lobster.png", 77, 61, 0.52},
    {"images/food/order_shrimp.png", 56, 43, 0.6},
    {"images/food/order_beer.png", 31, 78, 0.43},
    {"images/food/order_rice.png", 80, 32, 0.6},
    {"images/food/order_noodle.png", 80, 32, 0.6},
    {"", 80, 38, 0.7},  // the six combined dishes: "images/food/order_" + name + ".png"
    {"", 80, 38, 0.7},
    {"", 80, 38, 0.7},
    {"", 80, 38, 0.7},
    {"", 80, 38, 0.7},
    {"", 80, 38, 0.7},
}};

// The strip's order differs from the kinds': rice_clam, kind 7, is frame 10, while noodle_clam,
// kind 10, is frame 7.
constexpr std::array<int, kFoodKindCount> kDoneFrames{1, 3, 2, 4, 0, 5, 6, 10, 11, 12, 7, 8, 9};

// An invalid kind falls back to clam's row, which keeps the index inside the tables.
std::size_t at(FoodKind kind) { return static_cast<std::size_t>(isFoodKind(kind) ? kind : kClam); }

}  // namespace

Sprite wokStrip(FoodKind kind) {
    if (!isFoodKind(kind) || kind == kBeer) return {};
    const auto& row = kWokStrips[at(kind)];
    return {"images/food/" + std::string(foodInfo(kind).name) + "_sprite.png", row.frameWidth,
            row.frameHeight, row.scaleX, row.scaleY};
}

Sprite burntMark(FoodKind kind) {
    if (!isFoodKind(kind) || kind == kBeer) return {};
    const auto& row = kBurntMarks[at(kind)];
    return {std::string(row.picture), row.width, row.height, row.scale, row.scale};
}

// Beer is let through here, since it can be ordered though it is never fried.
Sprite orderBubble(FoodKind kind) {
    if (!isFoodKind(kind)) return {};
    const auto& row = kBubbles[at(kind)];
    // For rice_clam the empty picture leads to "images/food/order_rice_clam.png".
    std::string picture = row.picture.empty()
                              ? "images/food/order_" + std::string(foodInfo(kind).name) + ".png"
                              : std::string(row.picture);
    return {picture, row.width, row.height, row.scale, row.scale};
}

int doneFrame(FoodKind kind) { return isFoodKind(kind) ? kDoneFrames[at(kind)] : 0; }

}  // namespace stallora::cooking

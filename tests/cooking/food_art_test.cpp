/*
 * Compares the pictures, frames and scales that the food art lookups return with a hand-written
 * table, so a changed file name or frame number has to be changed here too. The loop goes through
 * the table's kinds, and the checks after it cover some scales and the answers for inputs without
 * art.
 */
#include <gtest/gtest.h>

#include "scenes/cooking/food_art.h"

namespace stallora::cooking {
namespace {

struct ArtCase {
    FoodKind kind;
    int doneFrame;
    const char* wok;
    const char* burnt;
    const char* bubble;
};

TEST(FoodArt, PicturesOfEveryKind) {
    // Rice dishes share plain rice's burnt mark and noodle dishes share plain noodle's, though
    // each has its own wok strip and bubble. Beer has no wok strip or burnt mark, and its frame is
    // 0.
    const std::vector<ArtCase> cases{
        {kClam, 1, "images/food/clam_sprite.png", "images/food/clam_dirt.png", "images/food/raw_clam.png"},
        {kCrab, 3, "images/food/crab_sprite.png", "images/food/crab_dirt.png", "images/food/order_crab.png"},
        {kLobster, 2, "images/food/lobster_sprite.png", "images/food/lobster_dirt.png", "images/food/order_lobster.png"},
        {kShrimp, 4, "images/food/shrimp_sprite.png", "images/food/shrimp_dirt.png", "images/food/order_shrimp.png"},
        {kBeer, 0, "", "", "images/food/order_beer.png"},
        {kRice, 5, "images/food/rice_sprite.png", "images/food/rice_dirt.png", "images/food/order_rice.png"},
        {kNoodle, 6, "images/food/noodle_sprite.png", "images/food/noodle_dirt.png", "images/food/order_noodle.png"},
        {kRiceClam, 10, "images/food/rice_clam_sprite.png", "images/food/rice_dirt.png", "images/food/order_rice_clam.png"},
        {kRiceShrimp, 11, "images/food/rice_shrimp_sprite.png", "images/food/rice_dirt.png", "images/food/order_rice_shrimp.png"},
        {kRiceLobster, 12, "images/food/rice_lobster_sprite.png", "images/food/rice_dirt.png", "images/food/order_rice_lobster.png"},
        {kNoodleClam, 7, "images/food/noodle_clam_sprite.png", "images/food/noodle_dirt.png", "images/food/order_noodle_clam.png"},
        {kNoodleShrimp, 8, "images/food/noodle_shrimp_sprite.png", "images/food/noodle_dirt.png", "images/food/order_noodle_shrimp.png"},
        {kNoodleLobster, 9, "images/food/noodle_lobster_sprite.png", "images/food/noodle_dirt.png", "images/food/order_noodle_lobster.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(foodInfo(c.kind).name));
        EXPECT_EQ(doneFrame(c.kind), c.doneFrame);
        EXPECT_EQ(wokStrip(c.kind).picture, c.wok);
        EXPECT_EQ(burntMark(c.kind).picture, c.burnt);
        EXPECT_EQ(orderBubble(c.kind).picture, c.bubble);
    }
    // The scales are compared exactly as doubles; 0.9 stored as a float would fail.
    EXPECT_EQ(wokStrip(kRiceShrimp).scaleX, 0.9);
    EXPECT_EQ(wokStrip(kCrab).scaleY, 0.55);
    EXPECT_EQ(orderBubble(kNoodleLobster).scaleX, 0.7);
    EXPECT_EQ(wokStrip(kNoFood).picture, "");
    // An unknown kind gives 0, which is beer's frame too, so 0 alone does not mark a bad kind.
    EXPECT_EQ(doneFrame(42), 0);
}

}  // namespace
}  // namespace stallora::cooking

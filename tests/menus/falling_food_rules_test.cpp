// The falling food's rules: which draw adds what, the most of each kind, and the throw.
#include <gtest/gtest.h>

#include "platform/random.h"
#include "scenes/menus/falling_food_rules.h"

namespace stallora::menus {
namespace {

// Checks the food's rules without a screen. Each draw is handed to a FoodDrops, which answers with
// the kind that falls or with nothing and keeps a count per kind. Since those counts last as long
// as the object, a test wanting a clean start makes a new one. The throw is checked with scripted
// random numbers, so its start and speed can be compared exactly.
TEST(FoodDrops, EachDrawAddsItsKindUntilThatKindHasFallenItsMost) {
    struct Case {
        int draw;
        std::optional<FoodKind> kind;
    } edges[] = {{1, FoodKind::Crab},    {9, FoodKind::Crab},   {10, FoodKind::Shrimp}, {39, FoodKind::Shrimp},
                 {40, FoodKind::Clam},   {59, FoodKind::Clam},  {60, std::nullopt},     {100, std::nullopt}};
    for (const auto& c : edges) {
        // A new counter for each draw, so that no limit hides an edge: 1 to 9 is a crab, 10 to 39
        // a shrimp, 40 to 59 a clam.
        FoodDrops fresh;
        EXPECT_EQ(fresh.drop(c.draw), c.kind) << c.draw;
    }
    FoodDrops drops;
    EXPECT_EQ(drops.drop(5), FoodKind::Crab);
    EXPECT_EQ(drops.drop(5), std::nullopt) << "one crab a visit";
    for (int i = 0; i < 3; ++i) EXPECT_EQ(drops.drop(20), FoodKind::Shrimp);
    EXPECT_EQ(drops.drop(20), std::nullopt) << "three shrimps";
    for (int i = 0; i < 3; ++i) EXPECT_EQ(drops.drop(50), FoodKind::Clam);
    EXPECT_EQ(drops.drop(50), std::nullopt) << "three clams";
    // A refused draw counts nothing.
    EXPECT_EQ(drops.count(FoodKind::Crab), 1);
    EXPECT_EQ(drops.count(FoodKind::Shrimp), 3);
    EXPECT_EQ(drops.count(FoodKind::Clam), 3);
}

TEST(FoodDrops, NeverMoreThanOneCrabThreeShrimpsAndThreeClamsWhateverTheSeed) {
    for (std::uint64_t seed = 0; seed < 2000; ++seed) {
        platform::Random random(seed);
        FoodDrops drops;
        for (int tick = 0; tick < DropTiming::kTicks; ++tick) drops.drop(random.uniform(1, 100));
        ASSERT_LE(drops.count(FoodKind::Crab), 1) << seed;
        ASSERT_LE(drops.count(FoodKind::Shrimp), 3) << seed;
        ASSERT_LE(drops.count(FoodKind::Clam), 3) << seed;
    }
    // Even draws that ask for nothing else.
    FoodDrops greedy;
    // Runs through 1 to 59 and starts again, so no draw lands on 60 or more, where nothing falls.
    for (int tick = 0; tick < DropTiming::kTicks; ++tick) greedy.drop(1 + tick % 59);
    EXPECT_EQ(greedy.count(FoodKind::Crab), 1);
    EXPECT_EQ(greedy.count(FoodKind::Shrimp), 3);
    EXPECT_EQ(greedy.count(FoodKind::Clam), 3);
}

TEST(FoodThrow, StartsAboveTheScreenAndIsThrownSidewaysAndDown) {
    struct Case {
        int x, side, down;
        double wantX, wantVx, wantVy;
    } cases[] = {
        {1, 1, 1, -284, 249, 1},       // the left edge, thrown right, slowly down
        {570, 500, 1000, 285, -250, 1000},  // the right edge, thrown left, fast
        {285, 250, 500, 0, 0, 500},    // the middle, straight down
    };
    for (const auto& c : cases) {
        // Taken in the order x, side, down. With x = 1 the piece starts at 1 - 285 = -284, and
        // side = 1 gives 250 - 1 = 249.
        platform::ScriptedRandom random{c.x, c.side, c.down};
        FoodThrow t = throwFood(random, 570, 320);
        EXPECT_EQ(t.x, c.wantX);
        EXPECT_EQ(t.y, -160 - 100);
        EXPECT_EQ(t.vx, c.wantVx);
        EXPECT_EQ(t.vy, c.wantVy);
    }
}

}  // namespace
}  // namespace stallora::menus

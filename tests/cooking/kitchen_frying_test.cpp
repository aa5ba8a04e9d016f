// Frying, burning, stirring, fire off, and the wok food's way to the plate or the bin.
#include "kitchen_fixture.h"

namespace stallora::cooking::testing {
namespace {

// Runs wok food from the drop to the plate or the bin against two counts that rise with each tick
// over a lit fire: cook ticks, which pick the picture and make food done at 7, and burn ticks,
// which mark it burnt at 5. A stir sets the burn count back to 0 as long as the food is not burnt.
// The fire must be out before the food can be dragged, so the tests fry, call fireOff and then
// dropWokFood. The last tests take a plated dish off the plate and open the beer.
TEST_F(KitchenTest, UnstirredFoodBurnsOnTheFifthTick) {
    make();
    intoWok(kShrimp);
    ticks(4);
    EXPECT_FALSE(kitchen->burnt(0));
    EXPECT_TRUE(ofType(EventType::WokBurnt).empty());
    ticks(1);
    EXPECT_TRUE(kitchen->burnt(0));
    ASSERT_EQ(ofType(EventType::WokBurnt).size(), 1u);
    // Three more ticks over the fire must not report the burn a second time.
    ticks(3);
    EXPECT_EQ(ofType(EventType::WokBurnt).size(), 1u) << "the mark is laid once";
}

// Burning needs five ticks in a row without a stir: four, a stir and four more leave the food
// good, and the next one burns it.
TEST_F(KitchenTest, AStirResetsTheBurnCountButNotOnceBurnt) {
    make();
    intoWok(kClam);
    ticks(4);
    ASSERT_TRUE(kitchen->stir(0));
    EXPECT_EQ(kitchen->burnTicks(0), 0);
    EXPECT_FALSE(kitchen->stir(0)) << "the spatula is still on its way";
    // Frees the spatula again. This wait must hold no tick, or the four ticks after it would
    // already bring the burn count to 5.
    advance(kStirMs);
    ticks(4);
    EXPECT_FALSE(kitchen->burnt(0));
    ticks(1);
    EXPECT_TRUE(kitchen->burnt(0));
    // The stir is still accepted on burnt food, but neither the count nor the mark goes back.
    ASSERT_TRUE(kitchen->stir(0));
    EXPECT_EQ(kitchen->burnTicks(0), 5) << "a stir no longer helps";
    EXPECT_TRUE(kitchen->burnt(0));
    EXPECT_EQ(sounds().back(), "sound/fry2.mp3");
}

TEST_F(KitchenTest, FramesFollowTheCookTicksAndDoneFoodSparklesOnce) {
    make();
    intoWok(kClam);
    std::vector<int> frames;
    for (int i = 0; i < 9; ++i) {
        // A stir before every second tick keeps the burn count at 2 or less.
        if (i % 2 == 1) kitchen->stir(0);
        ticks(1);
        frames.push_back(kitchen->wokFrame(0));
    }
    // The picture changes at cook ticks 3, 5 and 7 and then stays at 4, so it does not move on
    // after the food is done.
    EXPECT_EQ(frames, (std::vector<int>{1, 1, 2, 2, 3, 3, 4, 4, 4}));
    auto sparkles = ofType(EventType::Sparkle);
    // One event shows the sparkle at tick 7 and one hides it. Ticks 8 and 9 add no more, though
    // the food is still done.
    ASSERT_EQ(sparkles.size(), 2u);
    EXPECT_EQ(sparkles[0].value, 1);
    EXPECT_EQ(sparkles[1].value, 0);
}

// The sparkle starts on the last tick of fryStirred, so the 799 ms and the 1 ms after it measure
// its time exactly. The hiding timer is found in the stash under a name ending in 1 although the
// food is in wok 0.
TEST_F(KitchenTest, SparkleHidesAfter800msThroughTheRegistry) {
    make();
    intoWok(kClam);
    fryStirred(kDoneTicks);
    ASSERT_EQ(ofType(EventType::Sparkle).size(), 1u);
    EXPECT_NE(stash.find("newTimerStar1"), platform::kNoTimer);
    advance(799);
    EXPECT_EQ(ofType(EventType::Sparkle).size(), 1u);
    advance(1);
    EXPECT_EQ(ofType(EventType::Sparkle).back().value, 0);
}

// Seven ticks without a stir burn the food at the fifth, so it reaches the done count already
// burnt.
TEST_F(KitchenTest, BurntFoodDoesNotSparkle) {
    make();
    intoWok(kClam);
    ticks(kDoneTicks);
    EXPECT_TRUE(ofType(EventType::Sparkle).empty());
}

// The dish takes over the rice's 5 cook ticks and needs 2 more to reach 7. Only four ticks pass
// after the stir, one fewer than burning takes. The score is 40 for the rice and 50 for the clam.
TEST_F(KitchenTest, RiceStirredOnceTakesAClamAndIsDoneTwoTicksLater) {
    make(1, {"rice", "rice_clam"});
    intoWok(kRice);
    ticks(3);
    kitchen->stir(0);
    ticks(2);
    ASSERT_EQ(kitchen->cookTicks(0), 5);
    ASSERT_EQ(intoWok(kClam).outcome, Outcome::Combined);
    EXPECT_EQ(kitchen->wokKind(0), kRiceClam);
    EXPECT_EQ(kitchen->levelScore(), -90);
    ticks(1);
    EXPECT_EQ(kitchen->wokFrame(0), 3);
    ticks(1);
    EXPECT_EQ(kitchen->cookTicks(0), kDoneTicks);
    EXPECT_FALSE(kitchen->burnt(0));
    EXPECT_EQ(ofType(EventType::Sparkle).size(), 1u);
    kitchen->fireOff(0);
    EXPECT_EQ(kitchen->dropWokFood(0, {Zone::Plate}).outcome, Outcome::Plated);
    EXPECT_EQ(kitchen->plateKind(), kRiceClam);
}

TEST_F(KitchenTest, FireOffStopsFryingAndMakesTheFoodDraggable) {
    make();
    intoWok(kShrimp);
    ticks(2);
    EXPECT_FALSE(kitchen->wokFoodDraggable(0));
    // Over a lit fire the food cannot be moved at all, hence Ignored and not GlidesBack.
    EXPECT_EQ(kitchen->dropWokFood(0, {Zone::Bin}).outcome, Outcome::Ignored);
    ASSERT_TRUE(kitchen->fireOff(0));
    EXPECT_FALSE(kitchen->fireOn(0));
    EXPECT_FALSE(kitchen->stir(0));
    EXPECT_TRUE(kitchen->wokFoodDraggable(0));
    // Ten ticks would be enough both to finish and to burn the shrimp if the fire were still on.
    ticks(10);
    EXPECT_EQ(kitchen->cookTicks(0), 2);
    EXPECT_FALSE(kitchen->burnt(0));
    auto flames = ofType(EventType::Flame);
    EXPECT_EQ(flames.back().value, 0);
    EXPECT_EQ(ofType(EventType::Spatula).back().value, 0);
}

struct WokDropCase {
    const char* what;
    int fried;        // ticks, stirred (a negative count: unstirred, so burnt)
    bool plateTaken;
    ZoneSet zones;
    Outcome outcome;
};

// The plate takes only done, unburnt food and only when it is empty, while the bin takes food in
// any state and wins when both are under it. The burnt cases fry for 7 ticks, so that on the plate
// the burn and not underdone food is the reason for refusal.
TEST_F(KitchenTest, WokFoodToThePlateOrTheBin) {
    const std::vector<WokDropCase> cases{
        {"done on the plate", 7, false, {Zone::Plate}, Outcome::Plated},
        {"underdone on the plate", 6, false, {Zone::Plate}, Outcome::GlidesBack},
        {"burnt on the plate", -7, false, {Zone::Plate}, Outcome::GlidesBack},
        {"done on a taken plate", 7, true, {Zone::Plate}, Outcome::GlidesBack},
        {"burnt in the bin", -7, false, {Zone::Bin}, Outcome::Binned},
        {"raw in the bin", 0, false, {Zone::Bin}, Outcome::Binned},
        {"bin before plate", 7, false, {Zone::Plate, Zone::Bin}, Outcome::Binned},
        {"done on a table", 7, false, {Zone::Table0}, Outcome::GlidesBack},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        make(1, {"wok"});
        // The dish that takes the plate is fried in wok 1, hence the "wok" purchase, and wok 0 is
        // left for the food under test.
        if (c.plateTaken) plate(kShrimp, 1);
        intoWok(kClam);
        if (c.fried >= 0) {
            fryStirred(c.fried);
        } else {
            ticks(-c.fried);
        }
        kitchen->fireOff(0);
        DropResult r = kitchen->dropWokFood(0, c.zones);
        EXPECT_EQ(r.outcome, c.outcome);
        if (c.outcome == Outcome::GlidesBack) {
            EXPECT_EQ(r.glideTo, Place::Wok0);
            EXPECT_TRUE(kitchen->wokBusy(0));
        } else {
            EXPECT_FALSE(kitchen->wokBusy(0));
            // An emptied wok must lose its mark and both counts, or the next food would start
            // partly cooked or already burnt.
            EXPECT_FALSE(kitchen->burnt(0));
            EXPECT_EQ(kitchen->cookTicks(0), 0);
            EXPECT_EQ(kitchen->burnTicks(0), 0);
            EXPECT_EQ(ofType(EventType::WokFood).back().kind, kNoFood);
        }
        // The clam if it was plated, otherwise the shrimp that was there before, otherwise
        // nothing.
        EXPECT_EQ(kitchen->plateKind(), c.outcome == Outcome::Plated ? kClam : c.plateTaken ? kShrimp : kNoFood);
    }
}

// plate() left the fire out, so the new food has to light it.
TEST_F(KitchenTest, AnEmptiedWokTakesNewFoodWithItsFireLit) {
    make();
    plate(kClam);
    EXPECT_EQ(intoWok(kShrimp).outcome, Outcome::IntoWok);
    EXPECT_TRUE(kitchen->fireOn(0));
    ticks(1);
    EXPECT_EQ(kitchen->cookTicks(0), 1);
}

TEST_F(KitchenTest, PlatedDishToTheBinOrBackToThePlate) {
    make();
    plate(kClam);
    DropResult back = kitchen->dropPlatedDish({Zone::Table1});  // table 1 has no order
    EXPECT_EQ(back.outcome, Outcome::GlidesBack);
    EXPECT_EQ(back.glideTo, Place::Plate);
    EXPECT_EQ(kitchen->plateKind(), kClam);
    EXPECT_EQ(kitchen->dropPlatedDish({Zone::Bin}).outcome, Outcome::Binned);
    EXPECT_EQ(kitchen->plateKind(), kNoFood);
    // With the plate empty there is nothing to drag, so even the bin answers Ignored.
    EXPECT_EQ(kitchen->dropPlatedDish({Zone::Bin}).outcome, Outcome::Ignored);
}

// Opening costs 20 and happens once: a second drop of the opener on the cap glides back free of
// charge. An open beer that is dropped away from a customer returns to its place and stays open.
TEST_F(KitchenTest, TheBeerOpensOnce) {
    make();
    EXPECT_EQ(kitchen->dropBeer({Zone::Table0}).outcome, Outcome::Ignored) << "closed beer is not draggable";
    DropResult miss = kitchen->dropOpener({Zone::Table0});
    EXPECT_EQ(miss.outcome, Outcome::GlidesBack);
    EXPECT_EQ(miss.glideTo, Place::Opener);
    DropResult open = kitchen->dropOpener({Zone::BottleCap});
    EXPECT_EQ(open.outcome, Outcome::Opened);
    EXPECT_EQ(kitchen->levelScore(), -20);
    EXPECT_TRUE(kitchen->beerOpened());
    EXPECT_EQ(sounds().back(), "sound/bottleopen.mp3");
    EXPECT_EQ(kitchen->dropOpener({Zone::BottleCap}).outcome, Outcome::GlidesBack);
    EXPECT_EQ(kitchen->levelScore(), -20);
    DropResult stays = kitchen->dropBeer({Zone::Plate});
    EXPECT_EQ(stays.glideTo, Place::Beer);
    EXPECT_TRUE(kitchen->beerOpened());
}

}  // namespace
}  // namespace stallora::cooking::testing

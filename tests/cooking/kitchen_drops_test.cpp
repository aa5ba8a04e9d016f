// The drop rules of the counter foods and the cut food, in their order, and both combining tables.
#include "kitchen_fixture.h"

namespace stallora::cooking::testing {
namespace {

// Drives the kitchen's two drop calls, dropCounterFood for food from the counter and dropCutFood
// for what was chopped on the board, and checks where the food ends up and what it costs. Counter
// food is paid for when the board or a wok takes it, cut food was paid for on its way to the
// board, and a refused drop leaves the score alone. The cases build a new kitchen through make(),
// so score, woks and board start over. This list buys the second wok and all six combined dishes,
// so a refusal under it has another cause than a missing purchase.
const Owned kAllDishes{"wok",         "rice",        "noodle",         "rice_clam",    "rice_shrimp",
                       "rice_lobster", "noodle_clam", "noodle_shrimp", "noodle_lobster"};

// A wok of -1 means that no wok takes the food. The cost is written as a positive number and comes
// off the score.
struct CounterDropCase {
    const char* what;
    FoodKind kind;
    ZoneSet zones;
    Outcome outcome;
    int wok;
    int cost;
};

// Pins the order in which overlapping zones are tried: the board decides before a wok, and wok 0
// before wok 1. Crab and lobster go raw to the board but not into a wok, while clam, shrimp, rice
// and noodles do the reverse.
TEST_F(KitchenTest, CounterFoodDropsOnAnEmptyKitchen) {
    const std::vector<CounterDropCase> cases{
        {"clam on the board", kClam, {Zone::Board}, Outcome::GlidesBack, -1, 0},
        {"shrimp on the board", kShrimp, {Zone::Board}, Outcome::GlidesBack, -1, 0},
        {"rice on the board", kRice, {Zone::Board}, Outcome::GlidesBack, -1, 0},
        {"crab on the board", kCrab, {Zone::Board}, Outcome::OnBoard, -1, 50},
        {"lobster on board and wok", kLobster, {Zone::Board, Zone::Wok0}, Outcome::OnBoard, -1, 50},
        {"clam in wok 0", kClam, {Zone::Wok0}, Outcome::IntoWok, 0, 50},
        {"shrimp in wok 1", kShrimp, {Zone::Wok1}, Outcome::IntoWok, 1, 50},
        {"rice in wok 0", kRice, {Zone::Wok0}, Outcome::IntoWok, 0, 40},
        {"noodles in wok 0", kNoodle, {Zone::Wok0}, Outcome::IntoWok, 0, 30},
        {"both woks: wok 0 first", kClam, {Zone::Wok0, Zone::Wok1}, Outcome::IntoWok, 0, 50},
        {"raw crab in a wok", kCrab, {Zone::Wok0}, Outcome::GlidesBack, -1, 0},
        {"raw lobster in a wok", kLobster, {Zone::Wok1}, Outcome::GlidesBack, -1, 0},
        {"clam in the bin", kClam, {Zone::Bin}, Outcome::GlidesBack, -1, 0},
        {"clam on a table", kClam, {Zone::Table0}, Outcome::GlidesBack, -1, 0},
        {"clam nowhere", kClam, {}, Outcome::GlidesBack, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        make(1, kAllDishes);
        DropResult r = kitchen->dropCounterFood(c.kind, c.zones);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.cost, c.cost);
        // The new kitchen starts at score 0, so after one drop the score is exactly minus the
        // cost, for example -40 for rice in wok 0 and 0 for a clam on the board.
        EXPECT_EQ(kitchen->levelScore(), -c.cost);
        if (c.outcome == Outcome::GlidesBack) {
            EXPECT_EQ(r.glideTo, Place::Counter);
        }
        // Taking food also lights the fire, with no separate call, and the frying sound is the
        // last one played.
        if (c.wok >= 0) {
            EXPECT_EQ(r.wok, c.wok);
            EXPECT_EQ(kitchen->wokKind(c.wok), c.kind);
            EXPECT_TRUE(kitchen->wokBusy(c.wok));
            EXPECT_TRUE(kitchen->fireOn(c.wok));
            EXPECT_EQ(sounds().back(), "sound/frying_food.mp3");
        }
    }
}

// A busy place refuses the same kind of food as well as another kind: a second crab on the crab, a
// second clam on the clam.
TEST_F(KitchenTest, BusyBoardAndBusyWokSendFoodBack) {
    make(1, kAllDishes);
    ASSERT_EQ(kitchen->dropCounterFood(kCrab, {Zone::Board}).outcome, Outcome::OnBoard);
    EXPECT_TRUE(kitchen->boardBusy());
    EXPECT_EQ(kitchen->dropCounterFood(kLobster, {Zone::Board}).outcome, Outcome::GlidesBack);
    EXPECT_EQ(kitchen->dropCounterFood(kCrab, {Zone::Board}).outcome, Outcome::GlidesBack);
    EXPECT_EQ(kitchen->boardKind(), kCrab);

    ASSERT_EQ(intoWok(kClam).outcome, Outcome::IntoWok);
    EXPECT_EQ(intoWok(kShrimp).outcome, Outcome::GlidesBack);
    EXPECT_EQ(intoWok(kClam).outcome, Outcome::GlidesBack);
    // Over both woks with wok 0 busy, the free wok 1 takes it.
    EXPECT_EQ(kitchen->dropCounterFood(kShrimp, {Zone::Wok0, Zone::Wok1}).outcome, Outcome::GlidesBack)
        << "wok 0 busy decides first";
    // Two drops were paid, the first crab and the first clam at 50 each. The refused ones cost
    // nothing, including the shrimp held over both woks.
    EXPECT_EQ(kitchen->levelScore(), -100);
}

// Without the "wok" purchase wok 1 reports itself busy from the start, so the ordinary busy check
// is enough to turn food away.
TEST_F(KitchenTest, LeftWokTakesNothingUnlessBought) {
    make(1, {});
    EXPECT_TRUE(kitchen->wokBusy(1));
    EXPECT_EQ(intoWok(kClam, 1).outcome, Outcome::GlidesBack);
    EXPECT_EQ(kitchen->levelScore(), 0);
    // Its fire-off button still answers.
    EXPECT_TRUE(kitchen->fireOff(1));
    // The list holds one sound, so the refused clam before it was silent.
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound/turnoff_fire.mp3"});
    ticks(3);
    EXPECT_EQ(kitchen->cookTicks(1), 0);
}

TEST_F(KitchenTest, RiceAndNoodlesOnlyWhenBought) {
    make(1, {});
    EXPECT_FALSE(kitchen->counterFoodShown(kRice));
    EXPECT_FALSE(kitchen->counterFoodShown(kNoodle));
    EXPECT_TRUE(kitchen->counterFoodShown(kClam));
    // Food that is not on the counter gives Ignored rather than GlidesBack, as there is nothing on
    // show to glide home.
    EXPECT_EQ(intoWok(kRice).outcome, Outcome::Ignored);
    EXPECT_FALSE(kitchen->wokBusy(0));
}

// One way of making a dish: what fries first, then what is dropped on it. A dropped lobster has to
// be cut, and its drop costs 0 because its 50 was paid at the board.
struct CombineCase {
    FoodKind inWok;       // fried first (a cut lobster when kLobster)
    FoodKind dropped;
    bool droppedCut;
    FoodKind dish;
    int cost;             // of the drop that combines
};

// Both directions are covered: seafood onto rice or noodles, and rice or noodles onto seafood.
// Either way gives the same dish, but the last drop's price differs: clam onto rice costs 50, rice
// onto clam 40.
TEST_F(KitchenTest, CombiningByBothTables) {
    const std::vector<CombineCase> cases{
        {kNoodle, kClam, false, kNoodleClam, 50},
        {kNoodle, kShrimp, false, kNoodleShrimp, 50},
        {kNoodle, kLobster, true, kNoodleLobster, 0},
        {kRice, kClam, false, kRiceClam, 50},
        {kRice, kShrimp, false, kRiceShrimp, 50},
        {kRice, kLobster, true, kRiceLobster, 0},
        {kClam, kRice, false, kRiceClam, 40},
        {kShrimp, kRice, false, kRiceShrimp, 40},
        {kLobster, kRice, false, kRiceLobster, 40},
        {kClam, kNoodle, false, kNoodleClam, 30},
        {kShrimp, kNoodle, false, kNoodleShrimp, 30},
        {kLobster, kNoodle, false, kNoodleLobster, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(foodInfo(c.dish).name));
        make(1, kAllDishes);
        if (c.inWok == kLobster) {
            // A raw lobster is refused by a wok, so it has to pass over the board first.
            cut(kLobster);
            ASSERT_EQ(kitchen->dropCutFood({Zone::Wok0}).outcome, Outcome::IntoWok);
        } else {
            ASSERT_EQ(intoWok(c.inWok).outcome, Outcome::IntoWok);
        }
        ticks(2);
        // The wok fries on during the chopping. The 2 cook ticks expected below hold only while
        // the three strokes together end before the next tick.
        if (c.droppedCut) cut(c.dropped);
        // Read after the chopping, so that the 50 paid for a lobster at the board stays out of the
        // difference.
        long long before = kitchen->levelScore();
        DropResult r = c.droppedCut ? kitchen->dropCutFood({Zone::Wok0}) : intoWok(c.dropped);
        EXPECT_EQ(r.outcome, Outcome::Combined);
        EXPECT_EQ(r.cost, c.cost);
        EXPECT_EQ(kitchen->levelScore(), before - c.cost);
        EXPECT_EQ(kitchen->wokKind(0), c.dish);
        EXPECT_EQ(kitchen->cookTicks(0), 2) << "the dish fries on from where the wok's food was";
        // The board is released by the combination itself, not by lifting the cut food.
        if (c.droppedCut) {
            EXPECT_EQ(kitchen->board(), BoardState::Free);
        }
        // The last WokFood event must name the finished dish, not the food that was dropped.
        EXPECT_EQ(ofType(EventType::WokFood).back().kind, c.dish);
    }
}

TEST_F(KitchenTest, CombiningRefusedAndWhatComesBack) {
    // The wok food fries for the given number of ticks before the drop. The place to glide back to
    // follows from where the food came from: the counter for uncut food, the board for cut food.
    struct Refusal {
        const char* what;
        Owned owned;
        FoodKind inWok;
        int fried;
        FoodKind dropped;
        bool cut;
        Place back;
    };
    const std::vector<Refusal> cases{
        {"dish not owned", {"rice"}, kRice, 2, kClam, false, Place::Counter},
        {"cut lobster, dish not owned", {"rice"}, kRice, 2, kLobster, true, Place::Board},
        {"a crab never combines", kAllDishes, kRice, 2, kCrab, true, Place::Board},
        {"rice on rice", kAllDishes, kRice, 2, kRice, false, Place::Counter},
        {"counter lobster on rice", kAllDishes, kRice, 2, kLobster, false, Place::Counter},
        {"rice on a done clam", kAllDishes, kClam, 7, kRice, false, Place::Counter},
        {"clam on done rice", kAllDishes, kRice, 7, kClam, false, Place::Counter},
        {"rice on a crab", kAllDishes, kCrab, 2, kRice, false, Place::Counter},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        make(1, c.owned);
        if (needsCutting(c.inWok)) {
            cut(c.inWok);
            ASSERT_EQ(kitchen->dropCutFood({Zone::Wok0}).outcome, Outcome::IntoWok);
        } else {
            ASSERT_EQ(intoWok(c.inWok).outcome, Outcome::IntoWok);
        }
        // Stirring keeps the food from burning, so in the cases with 7 ticks it is done but not
        // burnt, and being done is what refuses the drop.
        fryStirred(c.fried);
        if (c.cut) cut(c.dropped);
        long long before = kitchen->levelScore();
        DropResult r = c.cut ? kitchen->dropCutFood({Zone::Wok0}) : intoWok(c.dropped);
        EXPECT_EQ(r.outcome, Outcome::GlidesBack);
        EXPECT_EQ(r.glideTo, c.back);
        // A refused combination costs nothing, and the wok keeps its food unchanged.
        EXPECT_EQ(kitchen->levelScore(), before);
        EXPECT_EQ(kitchen->wokKind(0), c.inWok);
        if (c.cut) {
            EXPECT_TRUE(kitchen->boardBusy()) << "the cut food is back on the board";
        }
    }
}

// Rice and clam would combine here, since the dish is owned and 5 ticks are short of the 7 that
// make food done. Being burnt is the one thing in the way.
TEST_F(KitchenTest, BurntFoodTakesNoCombination) {
    make(1, kAllDishes);
    intoWok(kRice);
    ticks(5);
    ASSERT_TRUE(kitchen->burnt(0));
    EXPECT_EQ(intoWok(kClam).outcome, Outcome::GlidesBack);
}

// Food whose fire is out can be dragged, and it still accepts a partner. Combining lights the
// fire, which ends the dragging, lets the cook ticks go on from 2 to 3 and makes stirring possible
// again.
TEST_F(KitchenTest, CombiningIntoAWokWhoseFireIsOutLightsItAgain) {
    make(1, kAllDishes);
    intoWok(kRice);
    ticks(2);
    kitchen->fireOff(0);
    ASSERT_TRUE(kitchen->wokFoodDraggable(0));
    ASSERT_EQ(intoWok(kClam).outcome, Outcome::Combined);
    EXPECT_TRUE(kitchen->fireOn(0));
    EXPECT_FALSE(kitchen->wokFoodDraggable(0));
    ticks(1);
    EXPECT_EQ(kitchen->cookTicks(0), 3);
    EXPECT_TRUE(kitchen->stir(0));
}

struct ChopCase {
    Owned owned;
    FoodKind kind;
    int taps;
};

// A chop counts when its stroke ends, not at the tap. For each tap the test looks 1 ms before the
// end of the stroke, where the count is still the old one, and then at the end.
TEST_F(KitchenTest, CuttingTakesThreeTapsOrTwoWithTheGoldKnife) {
    const std::vector<ChopCase> cases{{{}, kLobster, 3}, {{}, kCrab, 3}, {{"knife2"}, kLobster, 2},
                                      {{"knife2"}, kCrab, 2}};
    for (const auto& c : cases) {
        make(1, c.owned);
        kitchen->dropCounterFood(c.kind, {Zone::Board});
        for (int tap = 1; tap <= c.taps; ++tap) {
            // The food stays Raw through all strokes but the last, so with three taps it is still
            // Raw after two chops.
            EXPECT_EQ(kitchen->board(), BoardState::Raw) << "before tap " << tap;
            ASSERT_TRUE(kitchen->tapBoard());
            EXPECT_FALSE(kitchen->tapBoard()) << "no tap during the down-stroke";
            advance(kChopStrokeMs - 1);
            EXPECT_EQ(kitchen->chopsDone(), tap - 1);
            advance(1);
            EXPECT_EQ(kitchen->chopsDone(), tap);
        }
        EXPECT_EQ(kitchen->board(), BoardState::Cut);
        EXPECT_EQ(kitchen->boardKind(), c.kind);
        EXPECT_FALSE(kitchen->tapBoard());
        auto played = sounds();
        EXPECT_EQ(std::count(played.begin(), played.end(), "sound/chop.mp3"), c.taps);
        events.clear();
    }
}

// Follows one crab through lifting, two returns to the board and a wok. Its 50 is paid once,
// however often it is lifted and dropped.
TEST_F(KitchenTest, CutFoodLeavesTheBoardAndComesBack) {
    make(1, kAllDishes);
    cut(kCrab);
    kitchen->liftCutFood();
    EXPECT_FALSE(kitchen->boardBusy()) << "the first move frees the board";
    EXPECT_EQ(ofType(EventType::BoardChanged).back().value, static_cast<int>(BoardState::CutLifted));

    DropResult back = kitchen->dropCutFood({Zone::Table1});
    EXPECT_EQ(back.outcome, Outcome::GlidesBack);
    EXPECT_EQ(back.glideTo, Place::Board);
    EXPECT_TRUE(kitchen->boardBusy());

    // Back on the board zone it stays cut food: no new raw crab, no second cost.
    kitchen->liftCutFood();
    EXPECT_EQ(kitchen->dropCutFood({Zone::Board}).glideTo, Place::Board);
    EXPECT_EQ(kitchen->board(), BoardState::Cut);
    EXPECT_EQ(kitchen->levelScore(), -50);

    // A busy wok does not take it; a free one does, at no further cost.
    intoWok(kClam, 0);
    kitchen->liftCutFood();
    // With wok 0 busy the cut crab goes on to wok 1, unlike counter food held over both woks,
    // which is sent back in that state.
    DropResult in = kitchen->dropCutFood({Zone::Wok0, Zone::Wok1});
    EXPECT_EQ(in.outcome, Outcome::IntoWok);
    EXPECT_EQ(in.wok, 1);
    EXPECT_EQ(kitchen->wokKind(1), kCrab);
    EXPECT_EQ(kitchen->board(), BoardState::Free);
    // The total is 50 for the crab and 50 for the clam in wok 0.
    EXPECT_EQ(kitchen->levelScore(), -100);
}

// Binning ends the lifted state and leaves the board Free, which the crab dropped afterwards
// confirms by being taken.
TEST_F(KitchenTest, CutFoodInTheBin) {
    make(1, {});
    cut(kLobster);
    kitchen->liftCutFood();
    EXPECT_EQ(kitchen->dropCutFood({Zone::Bin}).outcome, Outcome::Binned);
    EXPECT_EQ(kitchen->board(), BoardState::Free);
    EXPECT_EQ(kitchen->dropCounterFood(kCrab, {Zone::Board}).outcome, Outcome::OnBoard);
}

// While the cut food is in hand boardBusy() is false, yet the board takes no new food and still
// names the lobster. Its place stays reserved because a refused drop has to return there.
TEST_F(KitchenTest, BoardHoldsOnlyWhatIsOnItWhileTheCutFoodIsInHand) {
    make(1, {});
    cut(kLobster);
    kitchen->liftCutFood();
    EXPECT_EQ(kitchen->dropCounterFood(kCrab, {Zone::Board}).outcome, Outcome::GlidesBack);
    EXPECT_EQ(kitchen->boardKind(), kLobster);
}

}  // namespace
}  // namespace stallora::cooking::testing

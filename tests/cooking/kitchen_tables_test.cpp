// Orders, patience, serving and payment.
#include <set>

#include "kitchen_fixture.h"

namespace stallora::cooking::testing {
namespace {

// Follows an order at a table from its draw through waiting to a right serve, a wrong one or a
// time-out, and back to a free table. tableOrder() holds the ordered kind, -1 for a free table and
// -2 for one that is busy eating or complaining. The scripts feed the draws in the order the
// kitchen takes them: first the cockroach's delay, then a table and a kind for the first tick, and
// on later ticks a chance, which must be above 10, before table and kind. One draw too many or too
// few shifts all that follow.
constexpr int kCockLate = 20;  // first cockroach on tick 40, out of the way

TEST_F(KitchenTest, TheFirstTickAlwaysPlacesAnOrder) {
    // The script holds no chance for tick 1: after the cockroach's delay come the table, 2, and
    // the kind.
    make(1, {}, {kCockLate, 2, kShrimp});
    EXPECT_EQ(kitchen->tableOrder(2), -1);
    ticks(1);
    EXPECT_EQ(kitchen->tableOrder(0), -1);
    EXPECT_EQ(kitchen->tableOrder(2), kShrimp);
    EXPECT_EQ(customerSequences(2).back(), "order");
    auto bubble = ofType(EventType::Bubble).back();
    EXPECT_EQ(bubble.table, 2);
    EXPECT_EQ(bubble.kind, kShrimp);
}

struct RequestCase {
    const char* what;
    Owned owned;
    std::vector<int> draws;  // the kinds drawn, in order
    FoodKind ordered;
};

// A kind that needs an unowned purchase is thrown away and only the kind is drawn again, not the
// table. With "rice_clam" alone owned, 5 (rice) is refused and 7 is ordered, so a dish does not
// need its plain rice to be bought.
TEST_F(KitchenTest, GetRequestDrawsAgainUntilNothingUnownedIsNeeded) {
    const std::vector<RequestCase> cases{
        {"nothing owned", {}, {5, 6, 7, 8, 9, 10, 11, 12, 4}, kBeer},
        {"rice owned, noodles not", {"rice"}, {6, 12, 5}, kRice},
        {"a dish needs only its own key", {"rice_clam"}, {5, 7}, kRiceClam},
        {"noodle_lobster owned", {"noodle", "noodle_lobster"}, {9, 12}, kNoodleLobster},
        {"seafood is always allowed", {}, {1}, kCrab},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        make(1, c.owned, {kCockLate, 1});
        // Pushed behind the delay and the table given to make(), so that tick 1 reaches them as
        // its kinds.
        for (int d : c.draws) random.push(d);
        ticks(1);
        EXPECT_EQ(kitchen->tableOrder(1), c.ordered);
        // An empty script shows that all refused draws were used and that drawing stopped at the
        // first allowed kind.
        EXPECT_EQ(random.pending(), 0u);
    }
}

TEST_F(KitchenTest, WithNothingBoughtEveryOrderIsSeafoodOrBeer) {
    platform::Random seeded(12345);
    // Built by hand because make() uses the scripted draws, while this test wants a long run of
    // seeded ones. The listener is set before begin(), so no early event is lost.
    kitchen = std::make_unique<Kitchen>(KitchenServices{timers, seeded, stash}, 1, Owned{});
    kitchen->setListener([this](const Event& e) { events.push_back(e); });
    kitchen->begin();
    ticks(90);
    int orders = 0;
    for (const auto& e : ofType(EventType::Bubble)) {
        // A bubble with no food is an order being taken down, not a new one.
        if (e.kind == kNoFood) continue;
        ++orders;
        EXPECT_TRUE(e.kind == kClam || e.kind == kCrab || e.kind == kLobster || e.kind == kShrimp ||
                    e.kind == kBeer)
            << foodInfo(e.kind).name;
    }
    // Without a minimum the loop would also pass on a run that placed no orders.
    EXPECT_GE(orders, 5);
}

TEST_F(KitchenTest, ABusyOrWaitingTableTakesNoNewOrder) {
    // Tick 2 draws a chance above 10 and table 0, which already waits.
    make(1, {}, {kCockLate, 0, kClam, 15, 0, 15, 1, kShrimp});
    ticks(1);
    ticks(1);
    EXPECT_EQ(kitchen->tableOrder(0), kClam);
    EXPECT_EQ(ofType(EventType::Bubble).size(), 1u);
    // Tick 3 reads 15, 1 and shrimp. That works only if tick 2 drew no kind after finding its
    // table taken.
    ticks(1);
    EXPECT_EQ(kitchen->tableOrder(1), kShrimp);
}

TEST_F(KitchenTest, AngryAt23SecondsComplaintAt33AndFree15Later) {
    make(1, {}, {kCockLate, 0, kLobster});
    ticks(1);  // ordered at 1000 ms
    const platform::Millis ordered = clock.now();
    // Both timers count from the moment of the order, so becoming angry does not put off the
    // time-out.
    EXPECT_EQ(timers.dueAt(kitchen->angryTimer(0)), ordered + 23000);
    EXPECT_EQ(timers.dueAt(kitchen->timeoutTimer(0)), ordered + 33000);
    timers.advanceTo(ordered + 22999);
    EXPECT_EQ(customerSequences(0).back(), "order");
    timers.advanceTo(ordered + 23000);
    EXPECT_EQ(customerSequences(0).back(), "angry");
    timers.advanceTo(ordered + 32999);
    EXPECT_EQ(kitchen->tableOrder(0), kLobster);
    timers.advanceTo(ordered + 33000);
    EXPECT_EQ(customerSequences(0).back(), "wrong");
    // The order is gone as soon as the complaint starts, but the table stays busy for 1500 ms
    // more, from 33000 to 34500 after the order, and takes nothing new until then.
    EXPECT_EQ(kitchen->tableOrder(0), -2);
    EXPECT_EQ(sounds().back(), "sound/wrong.mp3");
    EXPECT_EQ(ofType(EventType::Bubble).back().kind, kNoFood);
    EXPECT_NE(stash.find("newTimerTable0"), platform::kNoTimer);
    EXPECT_EQ(kitchen->levelScore(), 0) << "a time-out costs nothing";
    timers.advanceTo(ordered + 34499);
    EXPECT_EQ(kitchen->tableOrder(0), -2);
    timers.advanceTo(ordered + 34500);
    EXPECT_EQ(kitchen->tableOrder(0), -1);
    EXPECT_EQ(customerSequences(0).back(), "normal");
}

// A payment of 0 marks a wrong serve. The timer names count tables from 1, so table 1 appears in
// them as Table2.
struct ServeCase {
    const char* what;
    FoodKind ordered;
    FoodKind served;  // kBeer: the opened beer
    Outcome outcome;
    int paid;
    platform::Millis busyMs;
    std::string timer;
    std::string sound;
    std::string sequence;  // "*": every customer of the table
};

// Dish and beer differ in how long they hold the table: 2000 ms for a right dish and 4000 for a
// right beer, 1500 for a wrong dish and 600 for a wrong beer.
TEST_F(KitchenTest, CorrectAndWrongServesWithTheirBusyTimes) {
    const std::vector<ServeCase> cases{
        {"right dish", kShrimp, kShrimp, Outcome::Served, 100, 2000, "newTimerDoneTable2", "sound/eating.mp3", "shrimp*"},
        {"right crab", kCrab, kCrab, Outcome::Served, 130, 2000, "newTimerDoneTable2", "sound/eating.mp3", "crab*"},
        {"wrong dish", kClam, kShrimp, Outcome::ServedWrong, 0, 1500, "newTimerDoneTable2Wrong", "sound/wrong.mp3", "wrong"},
        {"right beer", kBeer, kBeer, Outcome::Served, 50, 4000, "newTimerBeerTable2", "sound/toast.mp3", "drink*"},
        {"beer for a dish", kClam, kBeer, Outcome::ServedWrong, 0, 600, "newTimerBeerTable2Wrong", "sound/wrong.mp3", "wrong"},
        {"dish for a beer", kBeer, kShrimp, Outcome::ServedWrong, 0, 1500, "newTimerDoneTable2Wrong", "sound/wrong.mp3", "wrong"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        make(1, {}, {kCockLate, 1, c.ordered});
        ticks(1);
        ASSERT_EQ(kitchen->tableOrder(1), c.ordered);
        if (c.served == kBeer) {
            kitchen->dropOpener({Zone::BottleCap});
        } else if (needsCutting(c.served)) {
            // A crab has to be cut before a wok takes it, so plate(), which starts with a drop
            // from the counter into the wok, would not work here.
            cut(c.served);
            kitchen->dropCutFood({Zone::Wok0});
            fryStirred(kDoneTicks);
            kitchen->fireOff(0);
            kitchen->dropWokFood(0, {Zone::Plate});
        } else {
            plate(c.served);
        }
        // Read once food and beer are paid for, so the difference is the customer's payment alone.
        const long long before = kitchen->levelScore();
        DropResult r = c.served == kBeer ? kitchen->dropBeer({Zone::Table0, Zone::Table1})
                                         : kitchen->dropPlatedDish({Zone::Table0, Zone::Table1});
        EXPECT_EQ(r.outcome, c.outcome);
        // Table 0 is under the drop too, but it has no order and is passed over.
        EXPECT_EQ(r.table, 1);
        EXPECT_EQ(kitchen->levelScore(), before + c.paid);
        EXPECT_EQ(sounds().back(), c.sound);
        EXPECT_EQ(customerSequences(1).back(), c.sequence);
        EXPECT_EQ(kitchen->tableOrder(1), -2);
        // A wrong serve uses up the dish or the beer just as a right one does.
        EXPECT_EQ(kitchen->plateKind(), kNoFood);
        EXPECT_FALSE(kitchen->beerOpened());
        // Serving cancels the time-out, or the order's old timer would still start a complaint at
        // a table that was already served.
        EXPECT_EQ(kitchen->timeoutTimer(1), platform::kNoTimer);
        EXPECT_NE(stash.find(c.timer), platform::kNoTimer);
        advance(c.busyMs - 1);
        EXPECT_EQ(kitchen->tableOrder(1), -2);
        advance(1);
        EXPECT_EQ(kitchen->tableOrder(1), -1);
        // After a right serve all customers of the table go back to normal, after a wrong one only
        // the one who complained.
        EXPECT_EQ(customerSequences(1).back(), c.paid ? "normal*" : "normal");
    }
}

// The order is placed at 1 s and would time out at 34 s. The wrong dish is served at about 8 s,
// and the 30 ticks after it run to 38 s, past that moment, so a timer left running would be heard
// as a second wrong sound.
TEST_F(KitchenTest, AWrongServeBringsNoLaterComplaint) {
    make(1, {}, {kCockLate, 0, kClam});
    ticks(1);
    plate(kShrimp);
    ASSERT_EQ(kitchen->dropPlatedDish({Zone::Table0}).outcome, Outcome::ServedWrong);
    EXPECT_EQ(kitchen->levelScore(), -50) << "the wrong dish is lost, its shrimp stays paid";
    // The next order comes to table 0 once it is free; watch until before it could time out.
    random.push({1, 1});  // chances below 11: nothing else orders
    ticks(30);
    auto played = sounds();
    EXPECT_EQ(std::count(played.begin(), played.end(), "sound/wrong.mp3"), 1);
}

TEST_F(KitchenTest, ADishOnABusyOrFreeTableGlidesBackToThePlate) {
    make(1, {"wok"}, {kCockLate, 0, kShrimp});
    ticks(1);
    // Two clams fried side by side: one for a wrong serve, one to try while the table complains.
    intoWok(kClam, 0);
    intoWok(kClam, 1);
    // Both woks are stirred in one loop, as frying them one after the other with fryStirred would
    // leave the waiting clam to burn.
    for (int i = 0; i < kDoneTicks; ++i) {
        if (i % 2 == 1) {
            kitchen->stir(0);
            kitchen->stir(1);
        }
        ticks(1);
    }
    kitchen->fireOff(0);
    kitchen->fireOff(1);
    ASSERT_EQ(kitchen->dropWokFood(0, {Zone::Plate}).outcome, Outcome::Plated);
    DropResult free = kitchen->dropPlatedDish({Zone::Table2});
    EXPECT_EQ(free.outcome, Outcome::GlidesBack);
    EXPECT_EQ(free.glideTo, Place::Plate);
    ASSERT_EQ(kitchen->dropPlatedDish({Zone::Table0}).outcome, Outcome::ServedWrong);
    // No time passes between the wrong serve and this second plate, so table 0 is still
    // complaining when it is tried.
    ASSERT_EQ(kitchen->dropWokFood(1, {Zone::Plate}).outcome, Outcome::Plated);
    EXPECT_EQ(kitchen->dropPlatedDish({Zone::Table0}).outcome, Outcome::GlidesBack) << "still complaining";
    EXPECT_EQ(kitchen->plateKind(), kClam);
}

struct ShownCase {
    int table;
    FoodKind dish;
    bool shown;
};

// Only noodle dishes are hidden, plain or combined, and only at tables 1 and 2: rice shows at 2
// and clam at 1. The serve itself succeeds in all cases.
TEST_F(KitchenTest, NoodleDishesAreNotShownAtTheMiddleAndRightTables) {
    const Owned owned{"noodle", "noodle_shrimp", "rice"};
    const std::vector<ShownCase> cases{
        {0, kNoodleShrimp, true}, {1, kNoodleShrimp, false}, {2, kNoodleShrimp, false},
        {2, kNoodle, false}, {2, kRice, true}, {1, kClam, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(foodInfo(c.dish).name) + " at " + std::to_string(c.table));
        make(1, owned, {kCockLate, c.table, c.dish});
        ticks(1);
        if (c.dish == kNoodleShrimp) {
            intoWok(kNoodle);
            ticks(1);
            ASSERT_EQ(intoWok(kShrimp).outcome, Outcome::Combined);
            // The noodles had one tick before the shrimp joined them, so one fewer than the full
            // count makes the dish done.
            fryStirred(kDoneTicks - 1);
            kitchen->fireOff(0);
            ASSERT_EQ(kitchen->dropWokFood(0, {Zone::Plate}).outcome, Outcome::Plated);
        } else {
            plate(c.dish);
        }
        ASSERT_EQ(kitchen->dropPlatedDish({tableZone(c.table)}).outcome, Outcome::Served);
        auto shown = ofType(EventType::ServedDish);
        EXPECT_EQ(shown.size(), c.shown ? 1u : 0u);
        advance(kEatMs);
        // A shown dish gives two events, one to lay it down and one to clear it after eating. A
        // hidden dish gives neither.
        EXPECT_EQ(ofType(EventType::ServedDish).size(), c.shown ? 2u : 0u);
        if (c.shown) {
            EXPECT_EQ(shown[0].kind, c.dish);
            EXPECT_EQ(ofType(EventType::ServedDish).back().kind, kNoFood);
        }
    }
}

// Tick 1 places the clam at table 2, and tick 2 passes its chance with 15 and places the shrimp at
// table 0. Table 1 stays free.
TEST_F(KitchenTest, ServingTriesTablesInOrderAndOnlyWaitingOnes) {
    make(1, {}, {kCockLate, 2, kClam, 15, 0, kShrimp});
    ticks(2);
    ASSERT_EQ(kitchen->tableOrder(0), kShrimp);
    ASSERT_EQ(kitchen->tableOrder(2), kClam);
    plate(kClam);
    // Over the free middle table and the right one: the right one takes it.
    DropResult r = kitchen->dropPlatedDish({Zone::Table1, Zone::Table2});
    EXPECT_EQ(r.outcome, Outcome::Served);
    EXPECT_EQ(r.table, 2);
}

}  // namespace
}  // namespace stallora::cooking::testing

// The one-second tick, the cockroach, pause, the end of the level, restart and clean-up.
#include "kitchen_fixture.h"

namespace stallora::cooking::testing {
namespace {


TEST_F(KitchenTest, ALevelLastsItsBusinessTimeInTicks) {
    make(1, {});
    ASSERT_EQ(kitchen->businessTime(), 90);
    EXPECT_EQ(kitchen->timeLeft(), 90);
    ticks(89);
    EXPECT_EQ(kitchen->timeLeft(), 1);
    EXPECT_FALSE(kitchen->ended());
    ticks(1);
    EXPECT_TRUE(kitchen->ended());
    // 90 ticks of 1000 ms end the level exactly at 90000, and the five extra ticks below must not
    // report the end a second time.
    EXPECT_EQ(clock.now(), 90000);
    EXPECT_EQ(ofType(EventType::TimeChanged).back().value, 0) << "the last tick shows 0";
    EXPECT_EQ(ofType(EventType::LevelEnded).size(), 1u);
    EXPECT_EQ(kitchen->tickTimer(), platform::kNoTimer);
    ticks(5);
    EXPECT_EQ(ofType(EventType::LevelEnded).size(), 1u);
}

TEST_F(KitchenTest, TheLastTickStillPlacesAnOrder) {
    make(1, {});
    ticks(89);
    const auto before = ofType(EventType::Bubble).size();
    // The draws are used in order: the order chance, the table and the kind, so this tick puts a
    // crab on table 2. The count is compared with the one before because earlier ticks may have
    // placed orders too.
    random.push({15, 2, kCrab});
    ticks(1);
    ASSERT_TRUE(kitchen->ended());
    EXPECT_EQ(ofType(EventType::Bubble).size(), before + 1);
    EXPECT_EQ(kitchen->tableOrder(2), kCrab);
    EXPECT_EQ(kitchen->timeoutTimer(2), platform::kNoTimer) << "waiting timers end with the level";
}

TEST_F(KitchenTest, EachCockroachHitAddsFiveTicks) {
    // Unscripted draws: a cockroach runs on tick 21 and, 21 ticks later, on tick 42.
    make(1, {});
    ticks(21);
    ASSERT_TRUE(kitchen->cockRunning());
    advance(100);
    ASSERT_TRUE(kitchen->hitCockroach());
    EXPECT_EQ(kitchen->timeLeft(), 69 + 5);
    EXPECT_EQ(ofType(EventType::TimeChanged).back().value, 74) << "shown at once";
    advance(1000);
    ticks(20);
    ASSERT_TRUE(kitchen->cockRunning());
    ASSERT_TRUE(kitchen->hitCockroach());
    // Two hits add 10 ticks to the 90, so the level ends at 100 s and not a millisecond before.
    timers.advanceTo(99999);
    EXPECT_FALSE(kitchen->ended());
    timers.advanceTo(100000);
    EXPECT_TRUE(kitchen->ended());
}

TEST_F(KitchenTest, TheCockroachRunsHidesReappearsAndLeaves) {
    make(1, {}, {1});
    // The countdown is the draw plus 20: the draw of 1 gives 21 here, and the draw of 20 gives 40
    // for the next one.
    EXPECT_EQ(kitchen->cockCountdown(), 21);
    ticks(20);
    EXPECT_FALSE(kitchen->cockRunning());
    random.push({1, 20, 900});  // the order chance, the next countdown, the first leg
    ticks(1);
    EXPECT_TRUE(kitchen->cockRunning());
    EXPECT_EQ(kitchen->cockCountdown(), 40);
    auto runs = ofType(EventType::Cockroach);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].value, static_cast<int>(CockroachPhase::Run));
    EXPECT_EQ(runs[0].duration, 900);

    advance(900);
    EXPECT_EQ(ofType(EventType::Cockroach).back().value, static_cast<int>(CockroachPhase::Hide));
    EXPECT_FALSE(kitchen->hitCockroach()) << "hidden between its legs";
    EXPECT_NE(stash.find("newTimerCockRun3"), platform::kNoTimer);
    // The first leg ran from 21000 to 21900 and the gap lasts 600 ms, to 22500. Tick 22 falls
    // inside the gap, so its draw has to be queued ahead of the second leg's, which then ends at
    // 23600 with 23 of the 90 ticks gone.
    random.push({1, 1100});  // tick 22's order chance, then the second leg
    advance(600);
    EXPECT_EQ(ofType(EventType::Cockroach).back().value, static_cast<int>(CockroachPhase::Reappear));
    EXPECT_EQ(ofType(EventType::Cockroach).back().duration, 1100);
    advance(1099);
    EXPECT_TRUE(kitchen->cockRunning());
    advance(1);
    EXPECT_FALSE(kitchen->cockRunning());
    EXPECT_EQ(ofType(EventType::Cockroach).back().value, static_cast<int>(CockroachPhase::Gone));
    EXPECT_FALSE(kitchen->hitCockroach());
    EXPECT_EQ(kitchen->timeLeft(), 67) << "no hit, no bonus";
}

TEST_F(KitchenTest, AHitCockroachStopsFadesAndHides) {
    make(1, {});
    ticks(21);
    advance(300);
    kitchen->pause();
    EXPECT_FALSE(kitchen->hitCockroach()) << "no touch counts while paused";
    kitchen->resume();
    ASSERT_TRUE(kitchen->hitCockroach());
    EXPECT_TRUE(kitchen->cockHit());
    EXPECT_EQ(sounds().back(), "sound/deadcock.mp3");
    EXPECT_FALSE(kitchen->hitCockroach()) << "touching it again adds nothing";
    EXPECT_EQ(kitchen->timeLeft(), 74);
    auto hit = ofType(EventType::Cockroach).back();
    EXPECT_EQ(hit.value, static_cast<int>(CockroachPhase::Hit));
    EXPECT_EQ(hit.duration, 1000);
    advance(999);
    // A hit cockroach still counts as running while it fades, so cockRunning() alone does not say
    // that a touch would score.
    EXPECT_TRUE(kitchen->cockRunning());
    advance(1);
    EXPECT_FALSE(kitchen->cockRunning());
    EXPECT_EQ(ofType(EventType::Cockroach).back().value, static_cast<int>(CockroachPhase::Faded));
    // The first leg's end and the gap never come after a hit.
    advance(3000);
    EXPECT_EQ(ofType(EventType::Cockroach).back().value, static_cast<int>(CockroachPhase::Faded));
    EXPECT_FALSE(kitchen->hitCockroach());
}

TEST_F(KitchenTest, PauseMovesEveryDueTimeAndIgnoresTouches) {
    make(1, {}, {kCockBase, 0, kLobster});
    intoWok(kClam);
    fryStirred(kDoneTicks);  // ordered at 1 s; done and sparkling at 7 s
    advance(300);
    const platform::TimerId star = stash.find("newTimerStar1");
    ASSERT_NE(star, platform::kNoTimer);
    // The ids are kept from before the pause because the same ids are looked up again after
    // resume(); a pause has to move the timers and not replace them.
    const std::vector<platform::TimerId> ids{kitchen->tickTimer(), kitchen->angryTimer(0),
                                             kitchen->timeoutTimer(0), star};
    EXPECT_EQ(timers.dueAt(ids[0]), 8000);
    EXPECT_EQ(timers.dueAt(ids[1]), 24000);
    EXPECT_EQ(timers.dueAt(ids[2]), 34000);
    EXPECT_EQ(timers.dueAt(ids[3]), 7800);

    ASSERT_TRUE(kitchen->pause());
    EXPECT_TRUE(kitchen->paused());
    EXPECT_FALSE(kitchen->pause());
    // The clock stands at 7300 here, so the pause lasts until 17300 and each due time moves by
    // 10000: the tick from 8000 to 18000, the star from 7800 to 17800.
    advance(10000);
    EXPECT_EQ(kitchen->timeLeft(), 83);
    EXPECT_EQ(kitchen->dropCounterFood(kShrimp, {Zone::Wok1}).outcome, Outcome::Ignored);
    EXPECT_FALSE(kitchen->fireOff(0));
    EXPECT_FALSE(kitchen->stir(0));
    EXPECT_EQ(kitchen->dropOpener({Zone::BottleCap}).outcome, Outcome::Ignored);
    // Confirms that the refused fireOff() above changed nothing.
    EXPECT_TRUE(kitchen->fireOn(0));

    ASSERT_TRUE(kitchen->resume());
    EXPECT_FALSE(kitchen->paused());
    EXPECT_EQ(timers.dueAt(ids[0]), 18000);
    EXPECT_EQ(timers.dueAt(ids[1]), 34000);
    EXPECT_EQ(timers.dueAt(ids[2]), 44000);
    EXPECT_EQ(timers.dueAt(ids[3]), 17800);
    EXPECT_FALSE(kitchen->resume());
    timers.advanceTo(43999);
    EXPECT_EQ(kitchen->tableOrder(0), kLobster);
    timers.advanceTo(44000);
    // -2 marks a table that has complained, unlike the -1 it shows after a restart.
    EXPECT_EQ(kitchen->tableOrder(0), -2);
}

TEST_F(KitchenTest, TheEndWorksOutTheFinalScoreAndTakesNoMoreTouches) {
    make(3, {"wok"});
    intoWok(kShrimp);
    ASSERT_EQ(kitchen->businessTime(), 100);
    ticks(100);
    ASSERT_TRUE(kitchen->ended());
    EXPECT_EQ(kitchen->levelScore(), -50);
    // The final score takes 10 more off the level score here, and the LevelEnded event carries the
    // final one.
    EXPECT_EQ(kitchen->finalScore(), -60);
    EXPECT_EQ(ofType(EventType::LevelEnded).back().value, -60);
    // Nothing beneath the results takes a touch.
    kitchen->fireOff(0);
    EXPECT_FALSE(kitchen->fireOff(0));
    EXPECT_EQ(kitchen->dropWokFood(0, {Zone::Bin}).outcome, Outcome::Ignored);
    EXPECT_EQ(kitchen->dropCounterFood(kClam, {Zone::Wok1}).outcome, Outcome::Ignored);
    EXPECT_FALSE(kitchen->pause());
    EXPECT_EQ(kitchen->finalScore(), -60);
}

TEST_F(KitchenTest, ALevelOutsideTheTablePlaysLevelOne) {
    make(6, {});
    EXPECT_EQ(kitchen->level(), 1);
    EXPECT_EQ(kitchen->businessTime(), 90);
}

TEST_F(KitchenTest, ARestartStartsAfreshAndTheLastRoundsTimersStayQuiet) {
    make(1, {"wok"}, {kCockBase, 0, kLobster});
    intoWok(kClam);
    ticks(1);
    timers.advanceTo(34100);  // table 0 has just complained; it would be freed at 35500
    ASSERT_EQ(kitchen->tableOrder(0), -2);
    // Queued before begin(), which draws the cockroach countdown first; the order's draws follow
    // at the first tick.
    random.push({kCockBase, 0, kShrimp});
    kitchen->begin();
    EXPECT_EQ(kitchen->levelScore(), 0);
    EXPECT_EQ(kitchen->timeLeft(), 90);
    EXPECT_EQ(kitchen->tableOrder(0), -1);
    EXPECT_FALSE(kitchen->wokBusy(0));
    EXPECT_FALSE(kitchen->wokBusy(1));
    EXPECT_EQ(kitchen->plateKind(), kNoFood);
    timers.advanceTo(35100);
    ASSERT_EQ(kitchen->tableOrder(0), kShrimp);
    // 36000 is past 35500, when the old round would have freed table 0, and reaches its ticks at
    // 35000 and 36000. The new round has ticked only at 35100, so a surviving old timer would show
    // as a lost order or as less than 89.
    timers.advanceTo(36000);
    EXPECT_EQ(kitchen->tableOrder(0), kShrimp);
    EXPECT_EQ(kitchen->timeLeft(), 89);
}

TEST_F(KitchenTest, CleanLeavesNothingToFire) {
    make(1, {});
    intoWok(kClam);
    fryStirred(kDoneTicks);
    ticks(21);
    // Without pending timers in the stash the checks after clean() would pass for nothing.
    ASSERT_GT(stash.size(), 0u);
    kitchen->clean();
    EXPECT_EQ(timers.count(), 0u);
    EXPECT_EQ(stash.size(), 0u);
    events.clear();
    advance(60000);
    EXPECT_TRUE(events.empty());
}

TEST_F(KitchenTest, ScoreChangesAreReportedAsTheyHappen) {
    make(1, {}, {kCockBase, 0, kClam});
    ticks(1);
    plate(kClam);
    kitchen->dropOpener({Zone::BottleCap});
    kitchen->dropPlatedDish({Zone::Table0});
    std::vector<int> shown;
    for (const auto& e : ofType(EventType::ScoreChanged)) shown.push_back(e.value);
    // After the starting 0, the clam costs 50, the opener on the bottle cap 20, and serving the
    // dish brings 100: 0 - 50 - 20 + 100 = 30.
    EXPECT_EQ(shown, (std::vector<int>{0, -50, -70, 30}));
}

}  // namespace
}  // namespace stallora::cooking::testing

namespace stallora::cooking::testing {
namespace {

TEST_F(KitchenTest, AKitchenGoneLeavesNoTimerThatCouldReachIt) {
    make(1, {});
    intoWok(kClam);
    fryStirred(kDoneTicks);  // a sparkle, a waiting order and the next tick are all pending
    // Destroys the kitchen without calling clean() first, so its destructor has to cancel the
    // timers; they live in an object that outlasts it, and a callback left there would run on a
    // dead kitchen.
    kitchen.reset();
    events.clear();
    EXPECT_EQ(timers.count(), 0u);
    advance(60000);
    EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace stallora::cooking::testing

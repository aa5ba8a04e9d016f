// The signing level's clock: sixty ticks, the cockroach's five seconds, pause, the end, a
// restart and clean-up.
#include "signing_fixture.h"

namespace stallora::signing::testing {
namespace {

// Runs the clock out untouched, stopping at 59 ticks to show that the level is still open with one
// second left and ends exactly on the sixtieth.
TEST_F(SigningTest, SixtyTicksAndNoRequestMetEndWithAFinalScoreOfZero) {
    make();
    EXPECT_EQ(level->timeLeft(), kBusinessTime);
    EXPECT_EQ(ofType(EventType::TimeChanged).back().value, 60);
    for (int i = 0; i < 59; ++i) advance(kTickMs);
    EXPECT_FALSE(level->ended());
    EXPECT_EQ(level->timeLeft(), 1);
    advance(kTickMs);
    ASSERT_TRUE(level->ended());
    EXPECT_EQ(ofType(EventType::TimeChanged).back().value, 0);
    // Unmet requests cost nothing: the score stays at 0 rather than going below it.
    EXPECT_EQ(level->finalScore(), 0);
    ASSERT_EQ(ofType(EventType::LevelEnded).size(), 1u);
    EXPECT_EQ(ofType(EventType::LevelEnded)[0].value, 0);
    // The tick and the waiting timers are gone.
    EXPECT_EQ(level->tickTimer(), platform::kNoTimer);
    // A waiting timer left over could still expire a request after the level has ended.
    for (int t = 0; t < kTables; ++t) EXPECT_EQ(level->waitingTimer(t), platform::kNoTimer);
}

// Serves one request of each kind, 60 for the book and 40 for the photo, then lets the time run
// out. The final score and the value of the end event must both be the plain sum of 100.
TEST_F(SigningTest, TheFinalScoreIsTheLevelScoreUnchanged) {
    make();
    ask(0, kBookRequest);
    toPlate();
    ASSERT_EQ(level->dropSignedBook({true, false, false}).outcome, Outcome::Delivered);
    ask(1, kPhotoRequest);
    comb(kCombStrokes);
    while (!level->ended()) quietTick();
    EXPECT_EQ(level->finalScore(), kBookScore + kPhotoScore);
    EXPECT_EQ(ofType(EventType::LevelEnded).back().value, 100);
}

TEST_F(SigningTest, HittingTheCockroachAtOneSecondLeftGivesSixMoreTicks) {
    // The first run on tick 38 draws the next one for tick 59, when one second is left.
    make(18);
    // The 18 sets the first run on tick 20 + 18 = 38. On that tick the scripted 1 is drawn as the
    // next countdown, 21 ticks, which gives tick 59.
    for (int i = 0; i < 59; ++i) quietTick(1);
    ASSERT_EQ(level->timeLeft(), 1);
    ASSERT_TRUE(level->cockRunning());
    // The legs are scripted at 1400 ms, so after 500 ms the cockroach is still running and can be
    // hit.
    advance(500);
    events.clear();
    ASSERT_TRUE(level->hitCockroach());
    // The five seconds are added to the one that is left, 1 + 5 = 6.
    EXPECT_EQ(level->timeLeft(), 6);
    EXPECT_EQ(ofType(EventType::TimeChanged).back().value, 6);
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound/deadcock.mp3"});
    EXPECT_FALSE(level->hitCockroach());  // once squashed, no more time
    int ticks = 0;
    // The run on tick 59 drew a countdown of 21 again, so the next would come on tick 80. The
    // level ends on tick 65, and no other cockroach disturbs the count.
    while (!level->ended()) {
        quietTick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 6);
}

// Two requests are open and an unstamped book lies on the board, so the level has something for a
// stamp or a comb stroke to change if the pause let it through.
TEST_F(SigningTest, PauseFreezesTheClockAndTheWaitingAndTakesNoTouch) {
    make();
    ask(0, kPhotoRequest);  // asked at 1 s, expires at 34 s
    ask(1, kBookRequest);
    toBoard();
    // The same timer id is asked for its due time before and after the pause, which shows that the
    // timer is held and moved, not replaced.
    const platform::TimerId waiting = level->waitingTimer(0);
    EXPECT_EQ(timers.dueAt(waiting), 34000);
    ASSERT_TRUE(level->pause());
    // A second pause is refused and must not disturb the first.
    EXPECT_FALSE(level->pause());
    advance(10000);
    // Two ticks passed while the requests were placed, 60 - 2 = 58; the ten paused seconds take
    // nothing.
    EXPECT_EQ(level->timeLeft(), 58);
    // Nothing takes a touch: not the pile, the board book, the plate, the comb or the cockroach.
    EXPECT_EQ(level->dropPileBook(true).outcome, Outcome::Ignored);
    EXPECT_FALSE(level->tapBoardBook());
    EXPECT_EQ(level->dropSignedBook({true, true, true}).outcome, Outcome::Ignored);
    EXPECT_FALSE(level->takeComb());
    level->moveComb(true);
    // A photo is being asked for, so this stroke would have counted had the level been running.
    EXPECT_EQ(level->strokesLeft(), kCombStrokes);
    EXPECT_FALSE(level->hitCockroach());
    EXPECT_EQ(level->stampCount(), kUnstampedFrame);
    ASSERT_TRUE(level->resume());
    EXPECT_FALSE(level->resume());
    // The ten paused seconds are added to the due time: 34000 + 10000 = 44000. The guest still
    // waits the full time of play.
    EXPECT_EQ(timers.dueAt(waiting), 44000);
    // The tap refused above is now taken, so it was the pause alone that held it off.
    EXPECT_TRUE(level->tapBoardBook());
}

// Pauses twice, once with a ready book on the board and once with a signed book on the plate. Both
// drops would succeed in a running level, and the first one does after the resume.
TEST_F(SigningTest, TheBoardBookAndThePlateBookIgnoreTouchesWhilePaused) {
    make();
    ask(0, kBookRequest);
    toBoard();
    stampReady();
    ASSERT_TRUE(level->pause());
    EXPECT_EQ(level->dropBoardBook(true).outcome, Outcome::Ignored);
    EXPECT_TRUE(level->boardBusy());
    ASSERT_TRUE(level->resume());
    ASSERT_EQ(level->dropBoardBook(true).outcome, Outcome::OnPlate);
    ASSERT_TRUE(level->pause());
    EXPECT_EQ(level->dropSignedBook({true, false, false}).outcome, Outcome::Ignored);
    // The refused delivery leaves the request open and the score as it was.
    EXPECT_EQ(level->tableOrder(0), kBookRequest);
    EXPECT_EQ(level->levelScore(), 0);
}

// A book is left unstamped on the board, so the refused tap is due to the end and not to an empty
// board. An ended level cannot be paused either.
TEST_F(SigningTest, AfterTheEndNothingTakesATouch) {
    make();
    ask(0, kPhotoRequest);
    toBoard();
    while (!level->ended()) quietTick();
    EXPECT_EQ(level->dropPileBook(true).outcome, Outcome::Ignored);
    EXPECT_FALSE(level->tapBoardBook());
    EXPECT_FALSE(level->takeComb());
    EXPECT_FALSE(level->pause());
}

// Leaves three things pending when the new round begins: the busy timer of table 2, a stamp on its
// way down and the old tick. begin() is called without clean(), so it must drop them itself.
TEST_F(SigningTest, ARestartStartsAfreshAndTheLastRoundsTimersStayQuiet) {
    make();
    ask(2, kBookRequest);
    toPlate();
    ASSERT_EQ(level->dropSignedBook({false, false, true}).outcome, Outcome::Delivered);
    toBoard();
    ASSERT_TRUE(level->tapBoardBook());  // a stamp on its way down
    // begin() draws the first cockroach's countdown, so its value has to be in the script before
    // the call.
    random.push(level::kCockSpread);
    level->begin();
    EXPECT_EQ(level->levelScore(), 0);
    EXPECT_EQ(level->timeLeft(), kBusinessTime);
    EXPECT_FALSE(level->boardBusy());
    EXPECT_FALSE(level->plateBusy());
    EXPECT_FALSE(level->stamping());
    EXPECT_EQ(level->stampCount(), kUnstampedFrame);
    for (int t = 0; t < kTables; ++t) EXPECT_EQ(level->tableOrder(t), kFree);
    events.clear();
    advance(kServedBusyMs + 100);  // past the old busy timer and the old stamp
    // The old stamp would have landed 200 ms after its tap, so a chop here would come from the
    // last round.
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(level->tableOrder(2), kFree);
    // Exactly two ticks fit into this time. If the old tick timer still ran beside the new one,
    // more seconds would be gone.
    EXPECT_EQ(level->timeLeft(), kBusinessTime - 2);
}

// Gathers the different kinds of timer first: the tick, a waiting request, a busy table and a
// stamp in motion. clean() must cancel them all and empty the registry.
TEST_F(SigningTest, CleanLeavesNothingToFire) {
    make();
    ask(0, kBookRequest);
    ask(1, kPhotoRequest);
    comb(kCombStrokes);  // a busy table in the registry
    toBoard();
    level->tapBoardBook();
    ASSERT_GT(stash.size(), 0u);
    level->clean();
    EXPECT_EQ(timers.count(), 0u);
    EXPECT_EQ(stash.size(), 0u);
    events.clear();
    // Sixty seconds is a whole level's time, so a surviving timer would have had its chance to
    // report something.
    advance(60000);
    EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace stallora::signing::testing

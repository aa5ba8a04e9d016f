/*
 * Runs timers on a hand-moved clock and checks when, in what order and how often they fire.
 * Advancing walks through the due times one by one, setting the clock to each before its callback
 * runs, then leaves it at the target. Callbacks may therefore start or cancel timers that matter
 * within the same advance.
 */
#include "platform/timers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace stallora::platform {
namespace {

struct TimersTest : ::testing::Test {
    Clock clock;
    // Built from the clock, which must stay declared above it.
    TimerService timers{clock};
    std::vector<std::string> fired;

    // Each firing is noted as name@time#count, so "r@500#2" is the second firing of r, at 500 ms.
    TimerId note(Millis delay, std::string name, int iterations = 1) {
        return timers.start(delay, [this, name](const TimerEvent& e) {
            fired.push_back(name + "@" + std::to_string(clock.now()) + "#" + std::to_string(e.count));
        }, iterations, kNoOwner);
    }
};

TEST_F(TimersTest, FireInOrderOfDueTimeThenStartOrder) {
    note(300, "c");
    note(100, "a");
    note(100, "b");
    timers.advanceTo(1000);
    EXPECT_EQ(fired, (std::vector<std::string>{"a@100#1", "b@100#1", "c@300#1"}));
    EXPECT_EQ(clock.now(), 1000);
    EXPECT_EQ(timers.count(), 0u);
}

// The step to 600 fires 250 and 500. The third is due at 750, counted from the last due time, not
// from 600.
TEST_F(TimersTest, RepeatingTimerKeepsItsCadenceAcrossLargeSteps) {
    note(250, "r", 3);
    timers.advanceTo(600);
    timers.advanceTo(2000);
    EXPECT_EQ(fired, (std::vector<std::string>{"r@250#1", "r@500#2", "r@750#3"}));
}

TEST_F(TimersTest, PauseKeepsRemainingAndResumeShiftsTheDueTime) {
    TimerId id = note(1000, "t");
    timers.advanceTo(400);
    // 1000 - 400 leaves 600. That stays frozen while paused, so resuming at 5000 makes it due at
    // 5600.
    EXPECT_EQ(timers.pause(id), 600);
    timers.advanceTo(5000);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(timers.remaining(id), 600);
    EXPECT_EQ(timers.resume(id), 600);
    EXPECT_EQ(timers.dueAt(id), 5600);
    timers.advanceTo(6000);
    EXPECT_EQ(fired, (std::vector<std::string>{"t@5600#1"}));
}

TEST_F(TimersTest, CancellingAbsentFinishedOrStaleTimersDoesNothing) {
    TimerId id = note(10, "x");
    timers.advanceTo(20);
    // A one-shot timer is gone once it has fired, so its id is treated like one that never
    // existed: the answer is -1.
    EXPECT_EQ(timers.cancel(id), -1);
    EXPECT_EQ(timers.cancel(kNoTimer), -1);
    EXPECT_EQ(timers.pause(12345), -1);
    EXPECT_EQ(timers.resume(id), -1);
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(TimersTest, CallbackMayCancelItselfAndStartOthers) {
    TimerId self = kNoTimer;
    // The id is captured by reference because start returns it only after the callback is made.
    // With 0 iterations the timer would repeat without end; the child starts at 100 and fires at
    // 150.
    self = timers.start(100, [&](const TimerEvent&) {
        timers.cancel(self);
        note(50, "child");
    }, 0, kNoOwner);
    timers.advanceTo(1000);
    EXPECT_EQ(fired, (std::vector<std::string>{"child@150#1"}));
    EXPECT_FALSE(timers.active(self));
}

TEST_F(TimersTest, CallbackMayCancelATimerDueAtTheSameTime) {
    TimerId victim = kNoTimer;
    // Started first, so it fires first at 100; the victim, though already due, must still be
    // skipped.
    timers.start(100, [&](const TimerEvent&) { timers.cancel(victim); }, 1, kNoOwner);
    victim = note(100, "victim");
    timers.advanceTo(200);
    EXPECT_TRUE(fired.empty());
}

TEST_F(TimersTest, CancelOwnedStopsOnlyThatOwnersTimers) {
    OwnerId scene = newOwner();
    setCurrentOwner(scene);
    // With no owner given, start takes the current one, here the scene; note always passes
    // kNoOwner.
    timers.start(100, [&](const TimerEvent&) { fired.push_back("scene"); });
    setCurrentOwner(kNoOwner);
    note(100, "global");
    timers.cancelOwned(scene);
    timers.advanceTo(200);
    EXPECT_EQ(fired, (std::vector<std::string>{"global@100#1"}));
}

}  // namespace
}  // namespace stallora::platform

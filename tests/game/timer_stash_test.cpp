/*
 * Exercises a registry that files timers under names and pauses, resumes or cancels them as a
 * group, leaving unregistered timers alone. Timers are started on a TimerService, then added to
 * the stash with that service and their id; the tests move time by hand with advanceTo. Callbacks
 * record what fired, which shows the timers that survived and their order.
 */
#include "game/timer_stash.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace stallora::game {
namespace {

struct TimerStashTest : ::testing::Test {
    // Declared before timers, which is built from it; members are initialised in declaration
    // order.
    platform::Clock clock;
    platform::TimerService timers{clock};
    TimerStash stash;
    std::vector<std::string> fired;

    platform::TimerId named(const std::string& name, platform::Millis delay) {
        // The name is captured by value because the callback runs long after the argument is gone.
        auto id = timers.start(delay, [this, name](const platform::TimerEvent&) { fired.push_back(name); }, 1,
                               platform::kNoOwner);
        stash.add(name, timers, id);
        return id;
    }
};

TEST_F(TimerStashTest, ARegisteredTimerReplacedByNameKeepsRunningUnregistered) {
    auto first = timers.start(100, [this](const platform::TimerEvent&) { fired.push_back("first"); }, 1,
                              platform::kNoOwner);
    stash.add("newTimerTable0", timers, first);
    auto second = named("newTimerTable0", 200);
    EXPECT_EQ(stash.find("newTimerTable0"), second);
    EXPECT_EQ(stash.size(), 1u);
    // Reaches only the second timer, which now holds the name. The first lost its entry but was
    // not cancelled, so it still fires at 100.
    stash.cancelAll();
    EXPECT_EQ(stash.size(), 0u);
    timers.advanceTo(1000);
    EXPECT_EQ(fired, std::vector<std::string>{"first"});
}

TEST_F(TimerStashTest, PauseAndResumeAllMoveEveryRegisteredDueTime) {
    auto a = named("a", 300);
    auto b = named("b", 500);
    auto loose = timers.start(400, [this](const platform::TimerEvent&) { fired.push_back("loose"); }, 1,
                              platform::kNoOwner);
    timers.advanceTo(100);
    stash.pauseAll();
    timers.advanceTo(1100);
    EXPECT_EQ(fired, std::vector<std::string>{"loose"});
    stash.resumeAll();
    // Paused at 100, a had 200 left and b 400; resumed at 1100, they are due at 1300 and 1500. The
    // unregistered timer kept its due time of 400.
    EXPECT_EQ(timers.dueAt(a), 1300);
    EXPECT_EQ(timers.dueAt(b), 1500);
    EXPECT_FALSE(timers.active(loose));
    timers.advanceTo(2000);
    EXPECT_EQ(fired, (std::vector<std::string>{"loose", "a", "b"}));
}

TEST_F(TimerStashTest, FinishedOrCancelledEntriesAreHarmless) {
    auto a = named("a", 100);
    timers.advanceTo(200);
    // The timer has already fired, so this cancel and the group operations after it work on an id
    // that is no longer running.
    timers.cancel(a);
    stash.pauseAll();
    stash.resumeAll();
    stash.cancelAll();
    EXPECT_EQ(stash.find("a"), platform::kNoTimer);
    EXPECT_EQ(fired, std::vector<std::string>{"a"});
}

// The registry is global and outlives the local clock and timers, so cancelAllTimers must also
// empty it, or an entry for a vanished service would remain.
TEST(GlobalTimerStash, TheFreeOperationsReachTheOneRegistry) {
    platform::Clock clock;
    platform::TimerService timers{clock};
    int fired = 0;
    auto id = timers.start(100, [&](const platform::TimerEvent&) { ++fired; }, 1, platform::kNoOwner);
    timerStash().add("newTimerStar1", timers, id);
    pauseAllTimers();
    EXPECT_TRUE(timers.paused(id));
    resumeAllTimers();
    EXPECT_FALSE(timers.paused(id));
    cancelAllTimers();
    EXPECT_EQ(timerStash().size(), 0u);
    timers.advanceTo(1000);
    EXPECT_EQ(fired, 0);
}

}  // namespace
}  // namespace stallora::game

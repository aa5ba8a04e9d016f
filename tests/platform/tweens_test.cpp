/*
 * Drives tweens and frame listeners through a Runtime whose clock moves only when a test calls
 * advance, so values can be checked at exact times without real waiting. Tweens change a Rect on
 * the runtime's stage, and the tests read its fields back between advances. Stopping is checked by
 * cancelling, by removing the node and by owner, with the remaining count showing that nothing
 * lingers.
 */
#include "platform/tweens.h"

#include <gtest/gtest.h>

#include "platform/display/shapes.h"
#include "platform/runtime.h"

namespace stallora::platform {
namespace {

// The exponential curves are pinned at both ends: 2^(10(t-1)) alone would give about 0.001 at t=0,
// yet inExpo must return exactly 0 there, and outExpo exactly 1 at t=1.
TEST(Easing, KnownPointsOfEachCurve) {
    struct Case {
        Easing ease;
        double t, expected;
    } cases[] = {
        {easing::linear, 0, 0},       {easing::linear, 0.25, 0.25},       {easing::linear, 1, 1},
        {easing::inExpo, 0, 0},       {easing::inExpo, 0.5, 0.03125},     {easing::inExpo, 0.9, 0.5},
        {easing::inExpo, 1, 1},       {easing::outExpo, 0, 0},            {easing::outExpo, 0.1, 0.5},
        {easing::outExpo, 0.5, 0.96875}, {easing::outExpo, 1, 1},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.ease(c.t), c.expected, 1e-9) << "t=" << c.t;
}

struct TweenTest : ::testing::Test {
    Runtime rt;
    // Declared after rt because members initialise in order and the stage must exist first.
    Rect& box = rt.stage().emplace<Rect>(10, 10);
};

TEST_F(TweenTest, MovesAlongTheEasingAndLandsOnTheTarget) {
    int done = 0;
    rt.tweens.to(&box, {.time = 500, .easing = easing::outExpo, .x = 100.0, .alpha = 0.0,
                        .onComplete = [&](Node& n) { ++done; EXPECT_EQ(&n, &box); }});
    // At t=0.1 outExpo gives 1 - 2^-1 = 0.5, so x goes from 0 to 50 and alpha from 1 to 0.5.
    rt.advance(50);  // 10% of the way in time, half of it in value
    EXPECT_NEAR(box.x, 50, 1e-6);
    EXPECT_NEAR(box.alpha, 0.5, 1e-6);
    EXPECT_EQ(done, 0);
    rt.advance(450);
    EXPECT_DOUBLE_EQ(box.x, 100);
    EXPECT_DOUBLE_EQ(box.alpha, 0);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(rt.tweens.count(), 0u);
    rt.advance(1000);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, DelayedTweenStartsFromValuesAtTheEndOfTheDelay) {
    rt.tweens.to(&box, {.time = 100, .delay = 200, .x = 10.0});
    rt.advance(100);
    box.x = 4;  // moved by something else while the tween waits
    rt.advance(100);
    EXPECT_DOUBLE_EQ(box.x, 4);
    // Halfway from 4 to 10 is 7; a start captured when the tween was created would give 5.
    rt.advance(50);
    EXPECT_NEAR(box.x, 7, 1e-6);
}

TEST_F(TweenTest, CancelAndRemovalStopWithoutCompletion) {
    bool completed = false;
    TweenId id = rt.tweens.to(&box, {.time = 100, .y = 50.0, .onComplete = [&](Node&) { completed = true; }});
    rt.advance(48);
    double at = box.y;
    rt.tweens.cancel(id);
    rt.tweens.cancel(id);  // twice is harmless
    rt.advance(200);
    EXPECT_DOUBLE_EQ(box.y, at);
    auto& other = rt.stage().emplace<Rect>(1, 1);
    rt.tweens.to(&other, {.time = 100, .x = 5.0, .onComplete = [&](Node&) { completed = true; }});
    other.removeSelf();
    rt.advance(200);
    EXPECT_FALSE(completed);
    EXPECT_EQ(rt.tweens.count(), 0u);
}

TEST_F(TweenTest, PauseHoldsTheValueAndResumeContinues) {
    TweenId id = rt.tweens.to(&box, {.time = 100, .x = 100.0});
    rt.advance(32);
    rt.tweens.pause(id);
    double held = box.x;
    rt.advance(500);
    EXPECT_DOUBLE_EQ(box.x, held);
    rt.tweens.resume(id);
    // 32 + 68 makes the full 100 ms, so the 500 ms spent paused must not count.
    rt.advance(68);
    EXPECT_DOUBLE_EQ(box.x, 100);
}

TEST_F(TweenTest, CompletionStartsTheNextTweenUnderTheSameOwner) {
    OwnerId scene = newOwner();
    setCurrentOwner(scene);
    rt.tweens.to(&box, {.time = 100, .x = 10.0, .onComplete = [&](Node& n) {
                            rt.tweens.to(&n, {.time = 100, .x = 20.0});
                        }});
    // Cleared before the completion runs, so the follow-up tween can get the scene only from the
    // tween that started it.
    setCurrentOwner(kNoOwner);
    rt.advance(100);
    ASSERT_EQ(rt.tweens.count(), 1u);
    rt.tweens.cancelOwned(scene);
    EXPECT_EQ(rt.tweens.count(), 0u);
}

TEST(FrameListeners, GetElapsedTimeAndMayRemoveThemselves) {
    Runtime rt({.frameMs = 16});
    std::vector<Millis> elapsed;
    ListenerId self = kNoListener;
    self = rt.frames.add([&](const FrameEvent& e) {
        elapsed.push_back(e.elapsed);
        // Frames come at 16, 32 and 48; 48 is the first to reach 40, hence three entries.
        if (e.time >= 40) rt.frames.remove(self);
        return false;
    });
    rt.advance(100);
    EXPECT_EQ(elapsed, (std::vector<Millis>{16, 16, 16}));
    EXPECT_EQ(rt.frames.size(), 0u);
}

}  // namespace
}  // namespace stallora::platform

namespace stallora::platform {
namespace {

TEST(FrameListeners, MayReturnNothingAndStopWithTheirOwner) {
    Runtime rt;
    int frames = 0;
    OwnerId scene = newOwner();
    // This lambda returns void, unlike the bool listener above, and add must accept both.
    rt.frames.add([&](const FrameEvent&) { ++frames; }, scene);
    rt.advance(32);
    EXPECT_EQ(frames, 2);
    rt.cancelOwned(scene);
    rt.advance(32);
    EXPECT_EQ(frames, 2);
}

}  // namespace
}  // namespace stallora::platform

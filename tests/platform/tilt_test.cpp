// Tilt: readings at the set rate on the virtual clock, the scripted and the desktop forms, and
// listeners that stop with their owner.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/runtime.h"

namespace stallora::platform {
namespace {

// Only the desktop test sets a form; the others rely on the scripted one, which this headless
// runtime starts with.
struct TiltTest : ::testing::Test {
    Runtime rt{{.headless = true}};
    std::vector<TiltEvent> heard;
    // The owner is passed on explicitly, so a test can tie the listener to a scene without making
    // that scene current.
    void listen(OwnerId owner = kNoOwner) {
        rt.tilt.listeners.add([this](const TiltEvent& e) { heard.push_back(e); }, owner);
    }
};

TEST_F(TiltTest, ReadingsComeAtTheSetRateWhateverTheFrames) {
    listen();
    rt.tilt.setScriptedReading(0.1, 0.2);
    EXPECT_DOUBLE_EQ(rt.tilt.rate(), Tilt::kDefaultRate);
    rt.advance(1000);
    // The default rate gives about ten readings a second. One more or less is allowed, as the
    // count depends on where the first one falls in the window.
    EXPECT_NEAR(double(heard.size()), 10, 1);
    rt.tilt.setRate(100);
    heard.clear();
    rt.advance(1000);
    // A second has only about 62 frames of 16 ms, so some frames must deliver two readings to
    // reach 100.
    EXPECT_NEAR(double(heard.size()), 100, 1);
    // Each reading carries its own time, 10 ms apart, though frames are 16 ms.
    for (std::size_t i = 1; i < heard.size(); ++i) EXPECT_EQ(heard[i].time - heard[i - 1].time, 10);
    // Rates are kept to what a phone offers.
    rt.tilt.setRate(1000);
    // Rates are clamped to 1 to 100 a second: 1000 becomes 100 and 0 becomes 1.
    EXPECT_DOUBLE_EQ(rt.tilt.rate(), 100);
    rt.tilt.setRate(0);
    EXPECT_DOUBLE_EQ(rt.tilt.rate(), 1);
}

TEST_F(TiltTest, TheScriptedFormSaysNothingUntilItIsGivenAReading) {
    listen();
    rt.tilt.setRate(100);
    rt.advance(500);
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(rt.tilt.reading());
    // Only x and y are given; z is worked out so that the whole is one g long. Here 0.36 + 0.64 is
    // already 1, which leaves 0 for z. With x and y both 0, z takes all of it, as -1.
    rt.tilt.setScriptedReading(0.6, -0.8);
    rt.advance(100);
    ASSERT_FALSE(heard.empty());
    EXPECT_DOUBLE_EQ(heard.back().xGravity, 0.6);
    EXPECT_DOUBLE_EQ(heard.back().yGravity, -0.8);
    EXPECT_NEAR(heard.back().zGravity, 0, 1e-9);
    // The reading holds until the next.
    rt.tilt.setScriptedReading(0, 0);
    rt.advance(100);
    EXPECT_DOUBLE_EQ(heard.back().yGravity, 0);
    EXPECT_DOUBLE_EQ(heard.back().zGravity, -1) << "flat on its back";
}

TEST_F(TiltTest, TheDesktopFormTiltsTowardsTheArrowsOrTheStick) {
    rt.tilt.setForm(TiltForm::Desktop);
    struct Case {
        const char* what;
        std::vector<ArrowKey> held;
        double stickX, stickY;
        // Held upright reads x = -1, so x runs along the screen's height and y along its width.
        // Left and down together would be (-1, 1), of length √2, and are scaled back to √0.5 each.
        double x, y;  // the reading
    } cases[] = {
        {"nothing: held upright", {}, 0, 0, -1, 0},
        {"left: gravity to the screen's left", {ArrowKey::Left}, 0, 0, 0, 1},
        {"right", {ArrowKey::Right}, 0, 0, 0, -1},
        {"up: gravity to the top", {ArrowKey::Up}, 0, 0, 1, 0},
        {"down", {ArrowKey::Down}, 0, 0, -1, 0},
        {"left and down", {ArrowKey::Left, ArrowKey::Down}, 0, 0, -std::sqrt(0.5), std::sqrt(0.5)},
        {"left and right cancel: upright", {ArrowKey::Left, ArrowKey::Right}, 0, 0, -1, 0},
        {"the stick half right", {}, 0.5, 0, 0, -0.5},
        {"the stick over the keys", {ArrowKey::Left}, 0, -1, 1, 0},
        {"a stick in its dead zone leaves the keys", {ArrowKey::Left}, 0.1, 0.1, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the arrows held by the case before; they would otherwise add to this one.
        rt.tilt.reset();
        for (ArrowKey k : c.held) rt.tilt.setArrow(k, true);
        rt.tilt.setStick(c.stickX, c.stickY);
        auto r = rt.tilt.reading();
        ASSERT_TRUE(r);
        EXPECT_NEAR(r->xGravity, c.x, 1e-9);
        EXPECT_NEAR(r->yGravity, c.y, 1e-9);
        // For the stick half right, y is -0.5 and x is 0, so z must make up the rest, about 0.866
        // in size.
        EXPECT_NEAR(std::sqrt(r->xGravity * r->xGravity + r->yGravity * r->yGravity + r->zGravity * r->zGravity), 1,
                    1e-9)
            << "a reading is one g long";
    }
    // Letting go goes back upright.
    rt.tilt.reset();
    rt.tilt.setArrow(ArrowKey::Left, true);
    rt.tilt.setArrow(ArrowKey::Left, false);
    EXPECT_NEAR(rt.tilt.reading()->xGravity, -1, 1e-9);
}

TEST_F(TiltTest, ListenersStopWithTheirOwner) {
    OwnerId scene = newOwner();
    listen(scene);
    rt.tilt.setScriptedReading(0, 1);
    rt.advance(500);
    std::size_t before = heard.size();
    // Shows that the listener was being called, so the unchanged count after cancelOwned means
    // something.
    EXPECT_GT(before, 0u);
    rt.cancelOwned(scene);
    rt.advance(500);
    EXPECT_EQ(heard.size(), before);
}

TEST_F(TiltTest, AStalledLoopDoesNotFloodTheListeners) {
    listen();
    rt.tilt.setRate(100);
    rt.tilt.setScriptedReading(0, 0);
    rt.step(16);
    heard.clear();
    // A single step of five seconds, where advance would go frame by frame. At 100 a second 500
    // readings fall due, but at most 10 may be delivered and the rest are dropped, not made up for
    // later.
    rt.step(5000);
    EXPECT_LE(heard.size(), 10u);
    heard.clear();
    rt.advance(100);
    EXPECT_NEAR(double(heard.size()), 10, 1) << "and the rhythm goes on from now";
}

}  // namespace
}  // namespace stallora::platform

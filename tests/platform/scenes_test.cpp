/*
 * Checks that a scene change waits for the runtime's safe point, runs its steps in a fixed order
 * and leaves nothing of the old scene running. Scenes write their steps and callbacks as text
 * entries into one journal, and the tests compare its order and counts. gotoScene only records a
 * request, so a test follows it with advance to have it carried out. The last tests look at which
 * runtime the free function runtime() returns as runtimes are built and destroyed.
 */
#include <gtest/gtest.h>

#include "platform/display/display.h"
#include "platform/runtime.h"

namespace stallora::platform {
namespace {

// Kept outside the fixture because the scenes are built through the registry and a test holds no
// pointer to them. It outlives each test, so SetUp has to empty it.
std::vector<std::string> journal;

// A scene that leaves a timer, a tween, a frame listener, a key listener and a sprite listener
// running, and logs its steps.
struct BusyScene : Scene {
    std::string label;
    explicit BusyScene(std::string l) : label(std::move(l)) {}
    void setUp() override { journal.push_back(label + ".setUp"); }
    void build(Group& view) override {
        journal.push_back(label + ".build");
        Runtime& rt = runtime();
        auto box = newRect(view, 10, 10);
        // The callbacks capture this, so they may run only while the scene object lives.
        rt.timers.start(100, [this](const TimerEvent&) { journal.push_back(label + ".timer"); }, 0);
        rt.tweens.to(box, {.time = 1000, .x = 50.0, .onComplete = [this](Node&) { journal.push_back(label + ".tween"); }});
        rt.frames.add([this](const FrameEvent&) { journal.push_back(label + ".frame"); return false; });
        rt.input.keyListeners.add([this](const KeyEvent&) { journal.push_back(label + ".key"); return true; });
        auto s = newSprite(view, newImageSheet("images/s.png", 4, 4, 2), {{"run", {}, 1, 2, 50, 0}});
        s->addListener([this](const SpriteEvent&) { journal.push_back(label + ".sprite"); });
        s->play();
    }
    void clean() override { journal.push_back(label + ".clean"); }
};

struct ScenesTest : ::testing::Test {
    Runtime rt;
    void SetUp() override {
        journal.clear();
        rt.scenes.add("a", [] { return std::make_unique<BusyScene>("a"); });
        rt.scenes.add("b", [] { return std::make_unique<BusyScene>("b"); });
    }
    int count(const std::string& entry) { return int(std::count(journal.begin(), journal.end(), entry)); }
};

TEST_F(ScenesTest, ChangeCleansTheOldSceneThenSetsUpAndBuildsTheNew) {
    rt.scenes.gotoScene("a");
    EXPECT_EQ(rt.scenes.currentName(), "");  // deferred to the safe point
    rt.advance(0);
    EXPECT_EQ(rt.scenes.currentName(), "a");
    rt.scenes.gotoScene("b");
    rt.advance(0);
    // Frame or timer entries can stand between the steps, so only the three kinds of step are
    // compared.
    std::vector<std::string> order;
    for (const auto& j : journal)
        if (j.find(".setUp") != std::string::npos || j.find(".build") != std::string::npos ||
            j.find(".clean") != std::string::npos)
            order.push_back(j);
    EXPECT_EQ(order, (std::vector<std::string>{"a.setUp", "a.build", "a.clean", "b.setUp", "b.build"}));
    EXPECT_EQ(rt.sceneLayer().numChildren(), 1u);
    EXPECT_EQ(rt.sceneLayer().child(0).name, "b");
}

TEST_F(ScenesTest, NothingOfALeftSceneFiresAfterward) {
    rt.scenes.gotoScene("a");
    // 250 ms is past two of the 100 ms timer periods but short of the tween's 1000 ms, so scene a
    // is left with its tween still under way.
    rt.advance(250);
    rt.input.key("back");
    EXPECT_GT(count("a.timer"), 0);
    EXPECT_GT(count("a.frame"), 0);
    EXPECT_GT(count("a.sprite"), 0);
    EXPECT_EQ(count("a.key"), 1);
    rt.scenes.gotoScene("b");
    rt.advance(0);
    journal.clear();
    // Three times the tween's length: a tween left over from a would have completed by now, and
    // b's own completes exactly once.
    rt.advance(3000);
    rt.input.key("back");
    // rfind from position 0 matches only a prefix: "a.timer" gives 0 and fails, "b.frame" gives
    // npos and passes.
    for (const auto& j : journal) EXPECT_NE(j.rfind("a.", 0), 0u) << j;
    EXPECT_EQ(count("b.tween"), 1);
    EXPECT_EQ(count("b.key"), 1);
}

TEST_F(ScenesTest, ChangeAskedInsideACallbackWaitsForTheSafePoint) {
    struct Hop : Scene {
        void build(Group&) override {
            // The entry written after gotoScene shows that the callback runs to its end before the
            // scene that owns the timer is cleaned.
            runtime().timers.start(10, [](const TimerEvent&) {
                runtime().scenes.gotoScene("b");
                journal.push_back("hop.after-goto");
            });
        }
        void clean() override { journal.push_back("hop.clean"); }
    };
    rt.scenes.add<Hop>("hop");
    rt.scenes.gotoScene("hop");
    rt.advance(0);
    journal.clear();
    rt.advance(16);
    ASSERT_GE(journal.size(), 3u);
    EXPECT_EQ(journal[0], "hop.after-goto");
    EXPECT_EQ(journal[1], "hop.clean");
    EXPECT_EQ(journal[2], "b.setUp");
    EXPECT_EQ(rt.scenes.currentName(), "b");
}

// The browser's packs: a scene whose files are not in yet is not entered; the scene before it
// keeps running (a later request still wins), and the change happens at the first safe point after
// the files are in.
TEST_F(ScenesTest, AGatedSceneWaitsWithTheSceneBeforeItRunningUntilItsFilesAreIn) {
    bool bIn = false;
    // The gate reads bIn by reference, so setting it later opens the gate without a new request.
    rt.scenes.setEntryGate([&](const std::string& name) { return name != "b" || bIn; });
    rt.scenes.gotoScene("a");
    rt.advance(0);
    ASSERT_EQ(rt.scenes.currentName(), "a");
    rt.scenes.gotoScene("b");
    // 150 ms holds one timer period of 100 ms, hence exactly one a.timer below.
    rt.advance(150);
    EXPECT_EQ(rt.scenes.currentName(), "a");
    EXPECT_TRUE(rt.scenes.changePending());
    EXPECT_EQ(count("a.timer"), 1);
    EXPECT_EQ(count("a.clean"), 0);
    EXPECT_FALSE(rt.scenes.ready("b"));
    bIn = true;
    rt.advance(0);
    EXPECT_EQ(rt.scenes.currentName(), "b");
    EXPECT_EQ(count("a.clean"), 1);
    EXPECT_EQ(count("b.build"), 1);
}

TEST_F(ScenesTest, UnknownSceneIsRefusedAndASceneWithoutCleanIsLeftCleanly) {
    struct Bare : Scene {
        void build(Group& view) override { newRect(view, 1, 1); }
    };
    rt.scenes.add<Bare>("bare");
    rt.scenes.gotoScene("bare");
    rt.advance(0);
    // The advance after it gives a wrongly accepted request the chance to show.
    rt.scenes.gotoScene("nowhere");
    rt.advance(0);
    EXPECT_EQ(rt.scenes.currentName(), "bare");
    rt.scenes.gotoScene("a");
    rt.advance(0);
    EXPECT_EQ(rt.scenes.currentName(), "a");
    EXPECT_EQ(rt.sceneLayer().numChildren(), 1u);
}

TEST(RuntimeTest, EachTestGetsAFreshRuntimeWithItsOwnDevice) {
    {
        Runtime rt({.device = "android-16x9"});
        EXPECT_EQ(&runtime(), &rt);
        EXPECT_EQ(rt.device().platformName, "Android");
        EXPECT_DOUBLE_EQ(rt.content().width, 570);
        EXPECT_DOUBLE_EQ(rt.content().height, 320);
        // Left running on purpose, so that the count of 0 in the next runtime proves timers are
        // not shared.
        rt.timers.start(10, [](const TimerEvent&) {});
    }
    EXPECT_EQ(Runtime::current(), nullptr);
    Runtime rt2({.device = "ipad"});
    EXPECT_EQ(rt2.timers.count(), 0u);
    EXPECT_DOUBLE_EQ(rt2.content().width, 480);
    EXPECT_DOUBLE_EQ(rt2.content().height, 360);
}

}  // namespace
}  // namespace stallora::platform

namespace stallora::platform {
namespace {

TEST(RuntimeTest, AnInnerRuntimeHandsBackToTheOuterOne) {
    Runtime outer;
    {
        Runtime inner({.device = "ipad"});
        EXPECT_EQ(&runtime(), &inner);
    }
    EXPECT_EQ(&runtime(), &outer);
    auto s = newSprite(outer.stage(), newImageSheet("images/s.png", 4, 4, 2), {{"run", {}, 1, 2, 100, 0}});
    s->play();
    // One pass over two frames takes 100 ms, 50 each, so 64 ms falls in the second.
    outer.advance(64);
    EXPECT_EQ(s->frame(), 2);  // the outer runtime's animator is current again
}

}  // namespace
}  // namespace stallora::platform

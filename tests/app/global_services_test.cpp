/*
 * Checks the helpers that the game's scenes share: removing display objects, masks, named tweens,
 * script flags, the test banner, ads and the random source. The FrameTest cases call launch()
 * first, which gives them a fresh headless runtime with start-up done; the tween case makes its
 * own runtime and the random case needs none. Several effects arrive with the next frame rather
 * than in the call, so the tests step the runtime before they look. Flags, globals and the random
 * source are shared by the whole program, so a test sets the values it depends on.
 */
#include <gtest/gtest.h>

#include "game/ad_banner.h"
#include "game/display_removal.h"
#include "game/flag_settings.h"
#include "game/game_random.h"
#include "game/globals.h"
#include "game/mask.h"
#include "game/test_banner.h"
#include "game/transition_stash.h"
#include "frame_fixture.h"
#include "platform/automation/script.h"
#include "platform/services/ads.h"

namespace stallora::app {
namespace {

using platform::Group;
using platform::Handle;
using platform::Node;

TEST_F(FrameTest, CleanGroupsEmptiesAndRemovesATreeWithItsObjectListeners) {
    launch();
    auto root = platform::newGroup(rt().stage());
    auto inner = platform::newGroup(*root);
    auto leaf = platform::newRect(*inner, 4, 4);
    auto last = platform::newRect(*root, 4, 4);
    // Counted after the four nodes are made, so the count must fall by exactly four: root, inner,
    // leaf and last.
    std::size_t live = platform::liveNodeCount();
    // Three of the four nodes get a listener; root has none, hence the difference of 3 below.
    for (Handle<Node> node : {Handle<Node>(leaf), Handle<Node>(last), Handle<Node>(inner)})
        game::addObjectFrameListener(node, [](const platform::FrameEvent&) {});
    std::size_t listeners = rt().frames.size();
    game::cleanGroups(root);
    EXPECT_FALSE(root);
    EXPECT_FALSE(inner);
    EXPECT_FALSE(leaf);
    EXPECT_FALSE(last);
    EXPECT_EQ(rt().frames.size(), listeners - 3);
    // Handles and listeners are gone as soon as cleanGroups returns, but the nodes themselves are
    // freed with the next frame.
    rt().step(0);
    EXPECT_EQ(platform::liveNodeCount(), live - 4);

    // A childless object is simply removed; an absent one is ignored.
    auto lone = platform::newRect(rt().stage(), 2, 2);
    game::cleanGroups(lone);
    EXPECT_FALSE(lone);
    // The handle is already empty here. Cleaning through it again, or removing an empty handle,
    // must do nothing.
    game::cleanGroups(lone);
    game::removeObject(Handle<Node>());
}

TEST_F(FrameTest, AnObjectFrameListenerStopsWithItsObjectWhicheverWayItGoes) {
    launch();
    int ticks = 0;
    auto box = platform::newRect(rt().stage(), 2, 2);
    game::addObjectFrameListener(box, [&](const platform::FrameEvent&) { ++ticks; });
    rt().step(16);
    EXPECT_EQ(ticks, 1);
    // Removal on the node itself bypasses the game's helper, so the listener has to notice by
    // itself that its object is gone.
    box->removeSelf();  // not through game::removeObject
    rt().step(16);
    rt().step(16);
    EXPECT_EQ(ticks, 1);
}

TEST_F(FrameTest, ApplyMaskScalesTheGenericMaskToTheRectangle) {
    launch();
    // The mask picture is 400 × 400, so each scale is the wanted size divided by 400 and the
    // position is half that size: 200 × 100 gives 0.5 and 0.25 at (100, 50). Width and height fall
    // back to the object's own separately, as in the last case, where 400 is given and 200 comes
    // from the object.
    struct Case {
        std::optional<double> width, height;
        double xScale, yScale, x, y;
    } cases[] = {
        {200.0, 100.0, 0.5, 0.25, 100, 50},
        {std::nullopt, std::nullopt, 0.75, 0.5, 150, 100},  // the object's own 300 × 200
        {400.0, std::nullopt, 1, 0.5, 200, 100},
    };
    for (const auto& c : cases) {
        auto list = platform::newRect(rt().stage(), 300, 200);
        game::applyMask({list, c.width, c.height});
        ASSERT_TRUE(list->mask);
        EXPECT_EQ(list->mask->file, "images/generic_mask.png");
        EXPECT_DOUBLE_EQ(list->mask->width, 400);
        EXPECT_DOUBLE_EQ(list->mask->height, 400);
        EXPECT_DOUBLE_EQ(list->mask->xScale, c.xScale);
        EXPECT_DOUBLE_EQ(list->mask->yScale, c.yScale);
        EXPECT_DOUBLE_EQ(list->mask->x, c.x);
        EXPECT_DOUBLE_EQ(list->mask->y, c.y);
    }
    game::applyMask({});  // no object: nothing to do
}

TEST(TransitionStash, ReplacedByNameTheFirstTweenRunsToItsEnd) {
    platform::Runtime rt;
    game::TransitionStash stash;
    auto box = platform::newRect(rt.stage(), 2, 2);
    // The first tween adds 1 and the second 10, so the total tells which of them finished.
    int completed = 0;
    auto first = rt.tweens.to(box, {.time = 100, .x = 50.0, .onComplete = [&](Node&) { ++completed; }});
    stash.add("slide", rt.tweens, first);
    auto second = rt.tweens.to(box, {.time = 300, .y = 50.0, .onComplete = [&](Node&) { completed += 10; }});
    // The same name again makes the stash forget the first tween without cancelling it.
    stash.add("slide", rt.tweens, second);
    EXPECT_EQ(stash.find("slide"), second);
    // Reaches only the second tween. The first is no longer in the stash, so it still moves the
    // box to 50 and the total ends at 1, not 11.
    stash.cancelAll();
    EXPECT_EQ(stash.size(), 0u);
    rt.advance(500);
    EXPECT_EQ(completed, 1);
    EXPECT_DOUBLE_EQ(box->x, 50);
    stash.add("gone", rt.tweens, first);  // a finished tween: cancelling it is harmless
    stash.cancelAll();
}

TEST_F(FrameTest, ScriptFlagsTakeOnlyValuesTheGameCanUse) {
    launch();
    platform::automation::Flags flags;
    game::registerFlags(flags);
    // The order of the rows matters, because the flags are set one after another. Refused rows
    // follow accepted ones, so the checks below also prove that a refused value leaves the old
    // one: level stays 13 after "0", "14" and "3x".
    struct Case {
        const char* name;
        const char* value;
        bool ok;
    } cases[] = {
        {"level", "13", true},   {"level", "0", false},      {"level", "14", false}, {"level", "3x", false},
        {"score", "-250", true}, {"score", "", false},       {"sound", "false", true}, {"sound", "off", false},
        {"debug_store", "1", true}, {"store_open", "false", true}, {"zarvik", "true", false},
        {"seed", "-1", false},   {"seed", "x", false},       {"seed", "7", true},
    };
    // set() answers with an empty text on success and with an error otherwise.
    for (const auto& c : cases) EXPECT_EQ(flags.set(c.name, c.value).empty(), c.ok) << c.name << " " << c.value;
    // The seed starts the random source again: the same draws as a run seeded so from the start.
    const int first = game::gameRandom().uniform(1, 1000000);
    game::seedGameRandom(7);
    EXPECT_EQ(game::gameRandom().uniform(1, 1000000), first);
    EXPECT_EQ(game::globals().level, 13);
    EXPECT_EQ(game::globals().score, -250);
    EXPECT_FALSE(game::globals().sound);
    // The sound flag acts on the running audio as well as on the stored setting.
    EXPECT_DOUBLE_EQ(rt().audio().volume(), 0);
    EXPECT_TRUE(game::globals().debug_store);
    EXPECT_FALSE(game::globals().store_open);
    EXPECT_FALSE(game::zarvik());
}

TEST_F(FrameTest, TheTestBannerLiesOverEveryScene300UnitsFromTheTop) {
    struct Case {
        const char* device;
        double y;
    } cases[] = {{"iphone", 140}, {"ipad", 120}};  // content heights 320 and 360
    // The origin is in the middle of the screen, so the top is at minus half the content height:
    // -160 + 300 = 140 on the iPhone, -180 + 300 = 120 on the iPad.
    for (const auto& c : cases) {
        launch(c.device);
        game::setTestApp(true);
        game::setTestApp(true);  // once only
        auto& stage = rt().stage();
        // Two children after two calls: the banner was added once, and as the last child it is
        // drawn above the other.
        ASSERT_EQ(stage.numChildren(), 2u);
        auto& banner = dynamic_cast<platform::Image&>(stage.child(1));
        EXPECT_EQ(banner.file, "images/test_banner.png");
        EXPECT_DOUBLE_EQ(banner.x, 0);
        EXPECT_DOUBLE_EQ(banner.y, c.y) << c.device;
        EXPECT_DOUBLE_EQ(banner.width, 480);
        EXPECT_DOUBLE_EQ(banner.height, 41);
        rt().scenes.gotoScene("login");
        rt().step(0);
        // Compares addresses, so a banner made anew after the scene change would fail too.
        EXPECT_EQ(find("testBanner"), &banner);  // scene changes leave it
        game::setTestApp(false);
        EXPECT_EQ(find("testBanner"), nullptr);
    }
}

TEST_F(FrameTest, ShowAdPutsABannerAtTheScreenOriginOutsideTheStage) {
    launch("android-16x9");  // 570 × 320: 45 units of margin left and right
    ASSERT_TRUE(game::showAd("banner"));
    EXPECT_EQ(countLines("showAd"), 1);
    auto* banner = find("adBanner");
    ASSERT_NE(banner, nullptr);
    auto bounds = banner->contentBounds();
    // The ad starts at the corner of the real screen, not of the 480-unit content area: -(240 +
    // 45) = -285 across and -160 down.
    EXPECT_DOUBLE_EQ(bounds.xMin, -285);
    EXPECT_DOUBLE_EQ(bounds.yMin, -160);
    EXPECT_DOUBLE_EQ(bounds.width(), 320);
    EXPECT_DOUBLE_EQ(bounds.height(), 50);
    game::showAd("banner");  // one banner at a time
    // A failed load is reported with the frame, so the missing error line means something only
    // after this step.
    rt().step(16);
    EXPECT_EQ(countLines("Error Loading Ad"), 0);
    game::hideAd();
    EXPECT_EQ(find("adBanner"), nullptr);
}

TEST_F(FrameTest, AFailedAdOnlyPrintsErrorLoadingAd) {
    for (bool badId : {false, true}) {
        launch();
        // launch() does not empty the caught lines, so the error of the first round would be
        // counted again in the second.
        lines_.clear();
        if (badId) {
            game::globals().appID = "short";
            // The id is changed after start-up, so the ads have to be initialised again to take it
            // up.
            game::initAds();
        } else {
            platform::services::ads().setFailLoads(true);
        }
        game::showAd("banner");
        EXPECT_EQ(countLines("Error Loading Ad"), 0);  // the answer comes from the loop
        rt().step(16);
        EXPECT_EQ(countLines("Error Loading Ad"), 1);
        EXPECT_EQ(find("adBanner"), nullptr);
    }
}

}  // namespace
}  // namespace stallora::app

namespace stallora::app {
namespace {

TEST(GameRandom, ASeedGivesTheSameDrawsEveryRun) {
    auto draws = [] {
        std::vector<int> out;
        for (int i = 0; i < 8; ++i) out.push_back(game::gameRandom().uniform(0, 1000));
        return out;
    };
    // Seeding starts the shared source over, so the same seed must repeat all eight draws. Eight
    // are compared because a single draw could agree by chance between two seeds.
    game::seedGameRandom(42);
    auto first = draws();
    game::seedGameRandom(42);
    EXPECT_EQ(draws(), first);
    game::seedGameRandom(43);
    EXPECT_NE(draws(), first);
}

}  // namespace
}  // namespace stallora::app

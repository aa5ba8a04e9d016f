// The real kitchen view driven by touches in virtual time: cooking and serving, refused drops,
// pause, exit and the end of the level.
#include <filesystem>

#include "platform/storage/file_io.h"
#include "play_level_fixture.h"
#include "scenes/cooking/kitchen_rules.h"

namespace stallora::cooking::testing {
namespace {

constexpr platform::Point kRawClam{117, 78};
constexpr platform::Point kWok0{4, 82};
constexpr platform::Point kFireOff0{6, 145};
constexpr platform::Point kPlate{-132, 37};
constexpr platform::Point kTable0{-135, -51};
constexpr platform::Point kBoard{26, 26};
constexpr platform::Point kClose{198, -88};  // centre of the pause screen's close button
constexpr platform::Point kExit{90, 0};
constexpr platform::Point kSoundToggle{-90, 0};

platform::Sprite* sprite(platform::Node* n) { return dynamic_cast<platform::Sprite*>(n); }

TEST_F(PlayLevelTest, AClamFriedPlatedAndServedPaysItsPriceAndTheTableEats) {
    enter();
    EXPECT_EQ(text("scoreValue"), "0");
    EXPECT_EQ(text("timeValue"), "90");

    drag(kRawClam, kWok0);
    EXPECT_EQ(text("scoreValue"), "-50");
    EXPECT_TRUE(heard("sound/frying_food.mp3"));
    ASSERT_NE(find("food1"), nullptr);
    EXPECT_TRUE(find("fire1")->isVisible);
    EXPECT_TRUE(find("spatula1")->isVisible);
    // The counter's clam is back at its place at once.
    EXPECT_DOUBLE_EQ(find("raw_clam")->x, kRawClam.x);

    advance(1000);  // the first tick: table 0 orders a clam
    ASSERT_EQ(kitchen().tableOrder(0), kClam);
    ASSERT_NE(find("table0"), nullptr);
    advance(2500);
    tap(kWok0);  // one stir keeps it from burning
    EXPECT_TRUE(heard("sound/fry2.mp3"));
    EXPECT_DOUBLE_EQ(find("food1")->rotation, 180);
    advance(4000);  // seven ticks in all: done
    EXPECT_EQ(sprite(find("food1"))->frame(), 4);
    EXPECT_FALSE(kitchen().burnt(0));
    EXPECT_TRUE(find("stars1")->isVisible);

    tap(kFireOff0);
    EXPECT_TRUE(heard("sound/turnoff_fire.mp3"));
    EXPECT_FALSE(find("fire1")->isVisible);
    EXPECT_FALSE(find("spatula1")->isVisible);

    drag(kWok0, kPlate);
    EXPECT_EQ(find("food1"), nullptr);
    ASSERT_NE(find("done"), nullptr);
    EXPECT_EQ(kitchen().plateKind(), kClam);

    audio().clear();
    drag({kPlate.x, kPlate.y - 2}, kTable0);
    EXPECT_EQ(text("scoreValue"), "50");  // −50 for the clam, +100 paid
    EXPECT_TRUE(heard("sound/eating.mp3"));
    EXPECT_EQ(find("done"), nullptr);
    EXPECT_EQ(find("table0"), nullptr);
    for (const char* guest : {"guestH", "guestE", "guestF"}) {
        auto* s = sprite(find(guest));
        ASSERT_NE(s, nullptr) << guest;
        EXPECT_EQ(s->sequence(), "clam") << guest;
        EXPECT_TRUE(s->isPlaying()) << guest;
    }
    EXPECT_EQ(sprite(find("guestD"))->sequence(), "normal");
    platform::Node* served = find("served0");
    ASSERT_NE(served, nullptr);
    EXPECT_DOUBLE_EQ(served->x, kTable0.x);

    advance(2100);
    EXPECT_EQ(sprite(find("guestH"))->sequence(), "normal");
    EXPECT_EQ(find("served0"), nullptr);
}

TEST_F(PlayLevelTest, ARefusedDropGlidesBackInHalfASecondAtNoCost) {
    enter();
    drag(kRawClam, kBoard);
    EXPECT_EQ(text("scoreValue"), "0");
    platform::Node* clam = find("raw_clam");
    // Out-expo: most of the way back early, all the way at 500 ms.
    advance(100);
    double early = std::hypot(clam->x - kRawClam.x, clam->y - kRawClam.y);
    double start = std::hypot(kBoard.x - kRawClam.x, kBoard.y - kRawClam.y);
    EXPECT_GT(early, 0);
    EXPECT_LT(early, start * 0.3);
    advance(420);
    EXPECT_DOUBLE_EQ(clam->x, kRawClam.x);
    EXPECT_DOUBLE_EQ(clam->y, kRawClam.y);
    EXPECT_EQ(kitchen().levelScore(), 0);
    EXPECT_FALSE(kitchen().boardBusy());
}

TEST_F(PlayLevelTest, ACrabIsCutOnTheBoardWithThreeChopsAndTheKnifeStrikes) {
    enter();
    drag({194, 77}, kBoard);
    EXPECT_EQ(text("scoreValue"), "-50");
    ASSERT_NE(find("rawFoodInBoard"), nullptr);
    platform::Node* knife = find("knife");
    EXPECT_TRUE(knife->isVisible);
    for (int chop = 0; chop < 3; ++chop) {
        tap({kBoard.x, kBoard.y});
        advance(200);
        EXPECT_NEAR(knife->y, kLayout.knife.at.y + kKnifeStroke, 0.5) << chop;
        advance(220);
        EXPECT_NEAR(knife->y, kLayout.knife.at.y, 0.5) << chop;
    }
    EXPECT_EQ(find("rawFoodInBoard"), nullptr);
    ASSERT_NE(find("foodInBoard"), nullptr);
    int heardChops = 0;
    for (const auto& f : played()) heardChops += f == "sound/chop.mp3";
    EXPECT_EQ(heardChops, 3);

    // Lifting the cut food frees the board; into the wok it goes.
    drag(kBoard, kWok0);
    EXPECT_EQ(find("foodInBoard"), nullptr);
    EXPECT_FALSE(knife->isVisible);
    EXPECT_EQ(kitchen().wokKind(0), kCrab);
    EXPECT_EQ(sprite(find("cuttingboard"))->frame(), 1);
}

TEST_F(PlayLevelTest, LosingTheWindowsFocusPausesTheLevelOnceAndSilently) {
    enter();
    advance(1000);
    audio().clear();
    rt->input.focusChanged(false);
    ASSERT_TRUE(scene()->pauseShown());
    EXPECT_TRUE(kitchen().paused());
    EXPECT_FALSE(heard("sound/tapsound.mp3"));
    rt->input.focusChanged(true);  // back: the pause screen waits for the player
    rt->input.focusChanged(false);
    advance(0);
    EXPECT_TRUE(scene()->pauseShown());
    const auto& layer = rt->scenes.view()->children();
    EXPECT_EQ(std::count_if(layer.begin(), layer.end(), [](const auto& n) { return n->name == "pauseScreen"; }), 1);
}

TEST_F(PlayLevelTest, PausingFreezesTheClockAndThePatienceUntilClosed) {
    enter();
    advance(1000);  // table 0 orders
    ASSERT_EQ(kitchen().tableOrder(0), kClam);
    advance(4000);
    ASSERT_EQ(text("timeValue"), "85");

    audio().clear();
    tap(pauseButton());
    ASSERT_TRUE(scene()->pauseShown());
    EXPECT_TRUE(heard("sound/tapsound.mp3"));
    EXPECT_TRUE(kitchen().paused());
    ASSERT_NE(find("frozen"), nullptr);
    // The shade fades in, the panel comes at 200 ms and the buttons at 201 ms.
    EXPECT_FALSE(find("pause_bg")->isVisible);
    advance(100);
    EXPECT_NEAR(find("shade")->alpha, 0.85, 1e-6);
    advance(100);
    EXPECT_TRUE(find("pause_bg")->isVisible);
    EXPECT_FALSE(find("pauseControls")->isVisible);
    advance(1);
    EXPECT_TRUE(find("pauseControls")->isVisible);

    // Paused: touches on the kitchen do nothing, and time stands still.
    drag(kRawClam, kWok0);
    EXPECT_EQ(kitchen().levelScore(), 0);
    advance(10000);
    EXPECT_EQ(text("timeValue"), "85");
    EXPECT_EQ(kitchen().tableOrder(0), kClam);

    tap(kClose);
    EXPECT_FALSE(scene()->pauseShown());
    EXPECT_FALSE(kitchen().paused());
    EXPECT_EQ(find("pauseScreen"), nullptr);
    // The 33-second patience moved 10.2 s later: the order, placed at 1 s, times out at 44.2 s.
    advance(43900 - rt->clock.now());
    EXPECT_EQ(kitchen().tableOrder(0), kClam);
    advance(600);
    EXPECT_EQ(kitchen().tableOrder(0), -2);
    EXPECT_TRUE(heard("sound/wrong.mp3"));
}

struct ExitCase {
    bool zarvik;
    const char* lands;
};

class PauseExitTest : public PlayLevelTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(PauseExitTest, ExitLandsOnTheEditionsLevelSelectionAndSavesNothing) {
    game::setZarvikEdition(GetParam().zarvik);
    enter();
    auto settingsBefore = platform::storage::readWholeFile(docs.path() / game::kSettingsFile);
    auto storeBefore = platform::storage::readWholeFile(docs.path() / game::kStoreFile);
    drag(kRawClam, kWok0);
    advance(3000);
    tap(pauseButton());
    advance(250);
    audio().clear();
    tap(kExit);
    EXPECT_TRUE(heard("sound/tapsound.mp3"));
    advance(16);
    EXPECT_EQ(rt->scenes.currentName(), GetParam().lands);
    EXPECT_EQ(game::timerStash().size(), 0u);
    EXPECT_EQ(platform::storage::readWholeFile(docs.path() / game::kSettingsFile), settingsBefore);
    EXPECT_EQ(platform::storage::readWholeFile(docs.path() / game::kStoreFile), storeBefore);
    // The level's background loop stopped with it.
    EXPECT_FALSE(audio().isChannelPlaying(1));
    advance(60000);  // and nothing of the level fires any more
    EXPECT_EQ(rt->scenes.currentName(), GetParam().lands);
}

INSTANTIATE_TEST_SUITE_P(Editions, PauseExitTest,
                         ::testing::Values(ExitCase{false, "new_levelselect"}, ExitCase{true, "levelselect"}),
                         [](const auto& info) { return info.param.zarvik ? "Zarvik" : "Standard"; });

TEST_F(PlayLevelTest, TheSoundToggleSetsTheMasterVolumeForTheRun) {
    enter();
    tap(pauseButton());
    advance(250);
    auto* toggle = sprite(find("sound"));
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->frame(), 1);
    rt->touchBegin(kSoundToggle.x, kSoundToggle.y);
    EXPECT_EQ(toggle->frame(), 2);
    rt->touchEnd(kSoundToggle.x, kSoundToggle.y);
    EXPECT_EQ(toggle->frame(), 3);
    EXPECT_FALSE(game::globals().sound);
    EXPECT_DOUBLE_EQ(audio().volume(), 0);
    rt->touchBegin(kSoundToggle.x, kSoundToggle.y);
    EXPECT_EQ(toggle->frame(), 4);
    audio().clear();
    rt->touchEnd(kSoundToggle.x, kSoundToggle.y);
    EXPECT_EQ(toggle->frame(), 1);
    EXPECT_TRUE(game::globals().sound);
    EXPECT_DOUBLE_EQ(audio().volume(), 1);
    EXPECT_TRUE(heard("sound/tapsound.mp3"));
}

TEST_F(PlayLevelTest, TheBackgroundLoopPlaysOnChannelOneFromTheStart) {
    enter();
    const auto& entries = audio().entries();
    auto loop = std::find_if(entries.begin(), entries.end(),
                             [](const auto& e) { return e.file == "sound/street_rest.mp3"; });
    ASSERT_NE(loop, entries.end());
    EXPECT_EQ(loop->action, "stream");
    EXPECT_EQ(loop->channel, 1);
    EXPECT_EQ(loop->loops, -1);
}

TEST_F(PlayLevelTest, TheLevelEndsIntoTheResultsWithTheFinalScoreAndTakesNoMoreTouches) {
    enter({}, 3);  // level 3: the score counts 1.2 times
    drag(kRawClam, kWok0);
    advance(100 * 1000);
    ASSERT_TRUE(kitchen().ended());
    EXPECT_EQ(game::globals().score, -60);
    ASSERT_NE(find("scoreboard"), nullptr);
    // The kitchen stays beneath; the counter's food no longer moves.
    rt->touchBegin(kRawClam.x, kRawClam.y);
    rt->touchMove(0, 0);
    EXPECT_DOUBLE_EQ(find("raw_clam")->x, kRawClam.x);
    rt->touchEnd(0, 0);
}

TEST_F(PlayLevelTest, TheSquashedCockroachGivesFiveSecondsOnce) {
    enter();
    advance(21000);  // its first run starts on tick 21, the first leg over 600 ms
    platform::Node* cock = find("cock");
    ASSERT_TRUE(cock->isVisible);
    advance(300);
    audio().clear();
    rt->touchBegin(cock->x, cock->y);
    rt->touchEnd(cock->x, cock->y);
    EXPECT_TRUE(heard("sound/deadcock.mp3"));
    EXPECT_EQ(text("timeValue"), "74");  // 90 − 21 + 5
    EXPECT_EQ(sprite(cock)->frame(), 2);
    double where = cock->x;
    rt->touchBegin(cock->x, cock->y);
    rt->touchEnd(cock->x, cock->y);
    EXPECT_EQ(text("timeValue"), "74");
    advance(1000);
    EXPECT_DOUBLE_EQ(cock->x, where);
    EXPECT_FALSE(cock->isVisible);
}

TEST_F(PlayLevelTest, TheSquashedCockroachHidesWhenItsFadeEnds) {
    enter();
    advance(21300);  // on its first leg
    platform::Node* cock = find("cock");
    ASSERT_TRUE(cock->isVisible);
    rt->touchBegin(cock->x, cock->y);
    rt->touchEnd(cock->x, cock->y);
    ASSERT_TRUE(kitchen().cockHit());
    struct Step {
        platform::Millis after;  // since the hit
        bool visible;
        double alphaMin, alphaMax;
    };
    // An in-expo fade: hardly faded at half time, gone at its end, where it hides and is ready
    // for its next run at full opacity, and stays so.
    const Step steps[] = {{500, true, 0.9, 1.0}, {990, true, 0.0, 0.2}, {1000, false, 1.0, 1.0},
                          {1016, false, 1.0, 1.0}, {1500, false, 1.0, 1.0}};
    platform::Millis at = 0;
    for (const Step& step : steps) {
        advance(step.after - at);
        at = step.after;
        SCOPED_TRACE(step.after);
        EXPECT_EQ(cock->isVisible, step.visible);
        EXPECT_GE(cock->alpha, step.alphaMin);
        EXPECT_LE(cock->alpha, step.alphaMax);
    }
    EXPECT_FALSE(kitchen().cockRunning());
}

}  // namespace
}  // namespace stallora::cooking::testing

namespace stallora::cooking::testing {
namespace {

TEST_F(PlayLevelTest, RestartFromTheResultsRebuildsTheKitchenWithTheSameBusinessTime) {
    enter({"spatula"});  // 90 + 9 s
    drag({117, 78}, {4, 82});
    advance(99 * 1000 + 100);
    ASSERT_TRUE(kitchen().ended());
    auto restart = scene()->resultsContext().restart;
    ASSERT_TRUE(restart);
    EXPECT_EQ(scene()->resultsContext().exitScene, "new_levelselect");
    EXPECT_EQ(scene()->resultsContext().kind, level::LevelKind::Cooking);
    EXPECT_TRUE(scene()->resultsContext().background) << "the level's background, for the name entry";
    platform::remove(find("scoreboard"));  // the results take their overlay away first
    restart();
    EXPECT_FALSE(scene()->resultsContext().background) << "the old background is gone, and the handle says so";
    EXPECT_FALSE(kitchen().ended());
    EXPECT_EQ(text("timeValue"), "99");
    EXPECT_EQ(text("scoreValue"), "0");
    EXPECT_EQ(find("food1"), nullptr);
    for (int t = 0; t < kTables; ++t) EXPECT_EQ(kitchen().tableOrder(t), -1);
    // One kitchen on the stage, and it takes touches again.
    drag({117, 78}, {4, 82});
    EXPECT_EQ(text("scoreValue"), "-50");
    advance(1000);
    EXPECT_EQ(text("timeValue"), "98");
    EXPECT_EQ(kitchen().tableOrder(0), kClam);
}

TEST_F(PlayLevelTest, LeavingTheSceneCleansEverythingItMade) {
    enter({"wok"});
    drag({117, 78}, {4, 82});
    advance(1000);
    audio().clear();
    rt->scenes.gotoScene("new_levelselect");
    advance(16);
    EXPECT_EQ(find("kitchen"), nullptr);
    EXPECT_EQ(find("food"), nullptr);
    EXPECT_EQ(rt->timers.count(), 0u);
    EXPECT_EQ(rt->tweens.count(), 0u);
    EXPECT_EQ(game::timerStash().size(), 0u);
    const auto& entries = audio().entries();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.front().action, "stop");
    EXPECT_EQ(entries.front().channel, 1);
}

}  // namespace
}  // namespace stallora::cooking::testing

namespace stallora::cooking::testing {
namespace {

TEST_F(PlayLevelTest, WhatTheResultsStartBelongsToTheSceneAndEndsWithIt) {
    // The level ends from the kitchen's own tick; the results overlay it opens must still be the
    // scene's, so that leaving at once stops its fades and timers too.
    enter();
    advance(90 * 1000 + 10);
    ASSERT_TRUE(kitchen().ended());
    ASSERT_NE(find("scoreboard"), nullptr);
    ASSERT_GT(rt->timers.count() + rt->tweens.count(), 0u);  // the overlay is still coming in
    rt->scenes.gotoScene("new_levelselect");
    advance(16);
    EXPECT_EQ(find("scoreboard"), nullptr);
    EXPECT_EQ(rt->timers.count(), 0u);
    EXPECT_EQ(rt->tweens.count(), 0u);
}

TEST_F(PlayLevelTest, TheBurntMarkFollowsItsFoodBackFromThePlateAndIntoTheBin) {
    enter();
    drag({117, 78}, {4, 82});
    advance(5000);  // five ticks without a stir: burnt
    ASSERT_TRUE(kitchen().burnt(0));
    platform::Node* mark = find("burnt1");
    ASSERT_NE(mark, nullptr);
    tap({6, 145});

    rt->touchBegin(4, 82);
    rt->touchMove(-60, 60);
    EXPECT_DOUBLE_EQ(mark->x, find("food1")->x);
    EXPECT_DOUBLE_EQ(mark->y, find("food1")->y);
    rt->touchMove(-132, 37);
    rt->touchEnd(-132, 37);  // burnt food is not plated
    EXPECT_EQ(find("done"), nullptr);
    advance(520);
    EXPECT_DOUBLE_EQ(find("food1")->x, 4);
    EXPECT_DOUBLE_EQ(mark->x, 4);
    EXPECT_DOUBLE_EQ(mark->y, 82);

    drag({4, 82}, {-218, 130});  // the bin takes it
    EXPECT_EQ(find("food1"), nullptr);
    EXPECT_EQ(find("burnt1"), nullptr);
    EXPECT_FALSE(kitchen().wokBusy(0));
}

}  // namespace
}  // namespace stallora::cooking::testing

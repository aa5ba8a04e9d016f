// End-to-end runs of the two game binaries under the headless driver.
#include <gtest/gtest.h>

#include <regex>

#include "game_run.h"

namespace stallora::frame {
namespace {

// The two dumps at 1000 and 1001 ms pin the change of scene to the millisecond, so a different
// delay or another order of timers and script lines within a frame shows up here.
TEST(GameBinary, LoadLevelShowsTheChinesePictureThenPlayLevelOnceASecondLater) {
    GameFolder game;
    game.writeDocument("languageSettings.json", R"({"lang": "zhcn"})");
    GameRun run = game.run(
        "0 scene loadlevel\n"
        "1 dump entered.json\n"
        "1000 dump before.json\n"
        "1001 dump after.json\n"
        "4000 dump later.json\n"
        "4500 dump running.json\n");
    ASSERT_EQ(run.status, 0) << run.err;
    // The amount is left open because only the line itself matters; the group before it makes sure
    // the text starts a line.
    EXPECT_TRUE(std::regex_search(run.out, std::regex("(^|\n)Texture Memory \\(GamePlay\\): [0-9]+\n"))) << run.out;

    // dump() gives nothing when the file is missing or empty, so this must hold before the dump is
    // dereferenced.
    auto entered = game.dump("entered.json");
    ASSERT_TRUE(entered);
    EXPECT_EQ((*entered)["scene"], "loadlevel");
    auto images = nodesOfKind(*entered, "image");
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0]["image"], "images/loading_zhcn.png");
    EXPECT_EQ(images[0]["width"], 480);
    EXPECT_EQ(images[0]["height"], 320);
    EXPECT_EQ(images[0]["x"], 0);
    EXPECT_EQ(images[0]["y"], 0);
    EXPECT_EQ((*game.dump("before.json"))["scene"], "loadlevel");
    EXPECT_EQ((*game.dump("after.json"))["scene"], "playlevel");
    EXPECT_EQ((*game.dump("later.json"))["scene"], "playlevel");
    // Entered once, a second after the loading picture: one kitchen, three ticks by 4.5 s.
    int kitchens = 0;
    std::string time;
    eachNode((*game.dump("running.json"))["root"], [&](const nlohmann::json& n) {
        if (n.value("name", "") == "kitchen") ++kitchens;
        if (n.value("name", "") == "timeValue") time = n.value("text", "");
    });
    EXPECT_EQ(kitchens, 1);
    // Level 1 without tools starts at 90 seconds. Entered at about 1 s, it ticks near 2, 3 and 4
    // s, which leaves 87 at 4.5 s; a level started again later would show more.
    EXPECT_EQ(time, "87");
}

// All dumps that are compared lie before 1000 ms, when the loading scene would move on by itself.
// Script button numbers count from 1 in the order of the alert's buttons, so `alert 2` is "No" and
// `alert 1` is "Yes".
TEST(GameBinary, BackOnAndroidAsksToExitNoLeavesTheScreenAndYesEndsTheRun) {
    GameFolder game;
    // On the loading picture, which stands still for a second (the splash fades all the time).
    GameRun run = game.run(
        "0 scene loadlevel\n"
        "100 dump before.json\n"
        "200 key back\n"
        "300 dump asking.json\n"
        "400 alert 2\n"
        "500 dump after.json\n"
        "600 key back\n"
        "700 alert 1\n"
        "800 dump never.json\n"
        "900 quit\n",
        {"--device", "android-16x9"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.err.empty()) << run.err;

    auto asking = game.dump("asking.json");
    ASSERT_TRUE(asking);
    auto alerts = nodesOfKind(*asking, "alert");
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]["title"], "EXIT");
    EXPECT_EQ(alerts[0]["message"], "Are You Sure?");
    EXPECT_EQ(alerts[0]["buttons"], nlohmann::json({"Yes", "No"}));

    auto before = game.dump("before.json"), after = game.dump("after.json");
    ASSERT_TRUE(before && after);
    // Comparing the whole node tree also proves that the alert is gone and left nothing behind.
    EXPECT_EQ((*after)["root"], (*before)["root"]);
    EXPECT_EQ((*after)["scene"], "loadlevel");
    // The closing `quit` would end the run with status 0 as well, so the status cannot show that
    // "Yes" worked. Only the dump due at 800 ms, between the two, can.
    EXPECT_FALSE(game.dump("never.json")) << "the run went on after \"Yes\"";
}

// The same key that opens the alert under an Android profile must leave the scene without one
// here.
TEST(GameBinary, WithoutAnAndroidProfileTheBackKeyAsksNothing) {
    GameFolder game;
    GameRun run = game.run("100 key back\n200 dump after.json\n", {"--device", "iphone"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(nodesOfKind(*game.dump("after.json"), "alert").empty());
}

// A script mistake ends the run with status 2 and a message giving the script's name and line,
// counted from 1. The Android profile is needed by the two cases in which the back key must open
// the alert first.
TEST(GameBinary, ScriptMistakesAboutAlertsNameTheLine) {
    struct Case {
        const char* script;
        const char* error;
    } cases[] = {
        {"100 dump a.json\n200 alert 1\n", "script.txt:2: no alert is open"},
        {"100 key back\n200 alert 3\n", "script.txt:2: the alert \"EXIT\" has buttons 1 to 2"},
        {"100 key back\n200 alert yes\n", "script.txt:2: \"alert\" needs a button number"},
        {"100 set level 14\n", "script.txt:1: flag \"level\" cannot take the value \"14\""},
    };
    for (const auto& c : cases) {
        GameFolder game;
        GameRun run = game.run(c.script, {"--device", "android-16x9"});
        EXPECT_EQ(run.status, 2) << c.script;
        // The expected text may stand anywhere in the error output, so other messages around it do
        // not fail the case.
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
    }
}

// Both editions run the same script, and only the binary differs. Each case gets its own folder,
// so nothing saved by the first run can change the second.
TEST(GameBinary, EachEditionStartsAtSplashAndLeadsToItsOwnLevelSelection) {
    struct Case {
        const char* binary;
        const char* selection;
        const char* other;
    } cases[] = {{"stallora", "new_levelselect", "levelselect"}, {"stallora-zarvik", "levelselect", "new_levelselect"}};
    for (const auto& c : cases) {
        GameFolder game;
        // The main menu's play button stands at (150, 10).
        GameRun run = game.run("0 dump first.json\n10 scene mainmenu\n20 tap 150 10\n30 dump next.json\n", {},
                               c.binary);
        ASSERT_EQ(run.status, 0) << c.binary << run.err;
        EXPECT_EQ((*game.dump("first.json"))["scene"], "splash");
        EXPECT_EQ((*game.dump("next.json"))["scene"], c.selection) << c.binary;
        EXPECT_NE((*game.dump("next.json"))["scene"], c.other) << c.binary;
    }
}

// The flag is set before the change to the login scene, so the banner must still be there in the
// new scene.
TEST(GameBinary, TheTestBannerFlagLaysTheBannerOverTheScenes) {
    GameFolder game;
    GameRun run = game.run("0 set testApp true\n10 scene login\n20 dump banner.json\n");
    ASSERT_EQ(run.status, 0) << run.err;
    auto dump = game.dump("banner.json");
    ASSERT_TRUE(dump);
    // The order of the root's children matters: the banner comes second, after the scene it
    // covers. The size is asserted first because the next lines index into the list.
    const auto& stage = (*dump)["root"]["children"];
    ASSERT_EQ(stage.size(), 2u);
    EXPECT_EQ(stage[1]["image"], "images/test_banner.png");
    EXPECT_EQ(stage[1]["y"], 140);
}

}  // namespace
}  // namespace stallora::frame

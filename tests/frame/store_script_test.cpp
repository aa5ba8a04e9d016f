// The store answered by the headless driver's script, as a person at the test store's dialog
// would: a credit pack bought from the level selection, and a failure with its error text.
#include <gtest/gtest.h>

#include "game_run.h"

namespace stallora::frame {
namespace {

std::string textOf(const nlohmann::json& dump, const std::string& name) {
    std::string found = "<none>";
    eachNode(dump["root"], [&](const nlohmann::json& n) {
        if (n.value("name", "") == name) found = n.value("text", "");
    });
    return found;
}

// Page 1 of the level selection with too few credits for level 3: its picture opens the picker.
constexpr const char* kOpenPicker =
    "0 scene new_levelselect\n"
    "300 tap 155 -26\n"
    "600 dump picker.json\n"
    "700 tap 0 82\n";

TEST(StoreScript, APackBoughtByScriptCreditsTheLevelSelection) {
    GameFolder game;
    game.writeDocument("gameSettings.json", R"({"point": 100})");
    GameRun run = game.run(std::string(kOpenPicker) + "800 store purchased\n900 dump after.json\n1000 alert 1\n1100 quit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    auto pickers = nodesOfKind(*game.dump("picker.json"), "picker");
    ASSERT_EQ(pickers.size(), 1u);
    EXPECT_EQ(pickers[0]["rows"].size(), 9u);
    EXPECT_EQ(pickers[0]["rows"][0], "Later");
    EXPECT_EQ(pickers[0]["text"], "15000 Credits for USD 5.99");
    auto after = *game.dump("after.json");
    EXPECT_EQ(textOf(after, "creditsLine"), "Credits: 15100");
    auto alerts = nodesOfKind(after, "alert");
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]["title"], "Thank you so much!");
    EXPECT_TRUE(run.printed("Valid Products: 8"));
}

TEST(StoreScript, AFailureByScriptShowsItsErrorText) {
    GameFolder game;
    GameRun run = game.run(std::string(kOpenPicker) + "800 store failed Card declined\n900 dump after.json\n1000 quit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    auto alerts = nodesOfKind(*game.dump("after.json"), "alert");
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]["title"], "Transaction Failed");
    EXPECT_EQ(alerts[0]["message"], "Transaction failed, Card declined");
    EXPECT_TRUE(nodesOfKind(*game.dump("after.json"), "busy").empty());
}

TEST(StoreScript, AStoreAnswerWithAWrongWordNamesTheLine) {
    GameFolder game;
    GameRun run = game.run("100 store bought\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("script.txt:1: \"store\" needs purchased, restored, cancelled or failed"), std::string::npos)
        << run.err;
}

}  // namespace
}  // namespace stallora::frame

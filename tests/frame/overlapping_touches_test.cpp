// Touches that overlap, played by the game binary from a script as a person would play them: a
// tap on a shop row whose point is where the confirmation's OK then appears, and a drag that
// begins while the last one is still held.
#include <gtest/gtest.h>

#include "game_run.h"

namespace stallora::frame {
namespace {

TEST(OverlappingTouches, TheTapOnARowLeavesItsConfirmationUpUntilItsOwnTap) {
    GameFolder game;
    game.writeDocument("languageSettings.json", R"({"lang": "en"})");
    game.writeDocument("gameSettings.json", R"({"point": 99999})");
    // The Iron Wok's row, at the point where the confirmation's OK comes.
    GameRun run = game.run("0 scene new_shop\n800 tap -60 37\n900 dump tapped.json\n1000 tap -60 37\n1100 quit\n",
                           {"--run-ms", "2000"});
    ASSERT_EQ(run.status, 0) << run.err;
    auto tapped = *game.dump("tapped.json");
    auto alerts = nodesOfKind(tapped, "alert");
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]["message"], "Are you sure? 4000cr");
    auto settings = nlohmann::json::parse(std::ifstream(game.documents() / "gameSettings.json"));
    auto store = nlohmann::json::parse(std::ifstream(game.documents() / "storeSettings.json"));
    EXPECT_EQ(settings["point"], 95999) << "bought by the second tap, on the alert's OK";
    EXPECT_EQ(store["wok"], true);
}

TEST(OverlappingTouches, ADragBegunWhileTheLastIsHeldLeavesNothingInTheHand) {
    GameFolder game;
    game.writeDocument("languageSettings.json", R"({"lang": "en"})");
    // The clam is held; a second begin on the crab comes before its end.
    GameRun run = game.run(
        "0 set level 1\n0 scene playlevel\n"
        "500 touch-begin 117 78\n520 touch-move 60 -40\n540 touch-begin 194 77\n560 touch-move 4 82\n"
        "580 touch-end 4 82\n600 touch-end 4 82\n1200 dump after.json\n1300 quit\n",
        {"--run-ms", "2000"});
    ASSERT_EQ(run.status, 0) << run.err;
    auto after = *game.dump("after.json");
    nlohmann::json dragging;
    eachNode(after["root"], [&](const nlohmann::json& n) {
        if (n.value("name", "") == "dragging") dragging = n;
    });
    ASSERT_FALSE(dragging.is_null());
    EXPECT_FALSE(dragging.contains("children") && !dragging["children"].empty());
    EXPECT_EQ(fieldOf(after, "raw_clam", "x"), 117);
    EXPECT_EQ(fieldOf(after, "raw_crab", "x"), 194);
    EXPECT_FALSE(fieldOf(after, "food1", "image").is_null()) << "the clam fries in the wok it was dropped on";
}

}  // namespace
}  // namespace stallora::frame

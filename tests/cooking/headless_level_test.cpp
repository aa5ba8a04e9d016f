// The game binary plays a whole level headless from a script (tests/cooking/whole_level.script):
// the kitchen at its start, busy, and under the results at the end, as screenshots and dumps.
#include <gtest/gtest.h>

#include <filesystem>

#include "frame/game_run.h"

namespace stallora::cooking {
namespace {

namespace fs = std::filesystem;

using frame::fieldOf;
using frame::readFile;

TEST(HeadlessLevel, AWholeLevelRunsByScriptToTheResults) {
    frame::GameFolder game;
    game.writeDocument("storeSettings.json", readFile(fs::path(TEST_FIXTURE_DIR) / "whole_level_store.json"));
    frame::GameRun run = game.run(readFile(fs::path(TEST_FIXTURE_DIR) / "whole_level.script"),
                                  {"--device", "iphone-old", "--seed", "7"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.count("exitScene"), 1) << run.out;

    auto busy = game.dump("busy.json");
    ASSERT_TRUE(busy);
    EXPECT_EQ((*busy)["scene"], "playlevel");
    // Level 2 with wok9 and spatula4: 95 + 9 + 9 s; two woks frying, a crab on the board.
    EXPECT_EQ(fieldOf(*busy, "food1", "image"), "images/food/clam_sprite.png");
    EXPECT_EQ(fieldOf(*busy, "food2", "image"), "images/food/rice_clam_sprite.png");
    EXPECT_FALSE(fieldOf(*busy, "rawFoodInBoard", "image").is_null());
    EXPECT_EQ(fieldOf(*busy, "beer", "sequence"), "open");
    EXPECT_EQ(fieldOf(*busy, "beer", "frame"), 9);  // the opening's last frame: the bottle open
    EXPECT_EQ(fieldOf(*busy, "wok1", "image"), "images/wok_9.png");
    EXPECT_EQ(fieldOf(*busy, "timeValue", "text"), "108");  // five ticks of 113

    auto end = game.dump("end.json");
    ASSERT_TRUE(end);
    EXPECT_EQ(fieldOf(*end, "timeValue", "text"), "0");
    // The results lie over the ended kitchen.
    ASSERT_FALSE(fieldOf(*end, "scoreboard", "visible").is_null());
    EXPECT_NEAR(fieldOf(*end, "shade", "alpha").get<double>(), 0.85, 1e-6);
    EXPECT_EQ(fieldOf(*end, "gameover", "visible"), true);

    fs::path shots = fs::path(STALLORA_BINARY_DIR) / "screenshots" / "headless";
    fs::create_directories(shots);
    for (const char* shot : {"kitchen_start.png", "kitchen_busy.png", "kitchen_end.png"}) {
        ASSERT_TRUE(fs::exists(game.file(shot))) << shot;
        EXPECT_GT(fs::file_size(game.file(shot)), 1000u) << shot;
        fs::copy_file(game.file(shot), shots / shot, fs::copy_options::overwrite_existing);
    }
}

}  // namespace
}  // namespace stallora::cooking

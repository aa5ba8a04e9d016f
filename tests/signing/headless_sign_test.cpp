// The Zarvik binary plays the signing level headless from a script
// (tests/signing/whole_signing.script): three books, two photos, a pause, a squashed cockroach,
// the results, and the exit to the level selection, as screenshots and dumps.
#include <gtest/gtest.h>

#include <filesystem>

#include "frame/game_run.h"

namespace stallora::signing {
namespace {

namespace fs = std::filesystem;

using frame::fieldOf;
using frame::readFile;

TEST(HeadlessSigning, TheSigningLevelRunsByScriptToItsResultsAndBackToTheLevelSelection) {
    frame::GameFolder game;
    frame::GameRun run = game.run(readFile(fs::path(TEST_FIXTURE_DIR) / "whole_signing.script"),
                                  {"--device", "iphone-old", "--seed", "7"}, "stallora-zarvik");
    ASSERT_EQ(run.status, 0) << run.err;

    auto squash = game.dump("cockroach.json");
    ASSERT_TRUE(squash);
    EXPECT_EQ((*squash)["scene"], "signlevel");
    EXPECT_EQ(fieldOf(*squash, "cock", "frame"), 2);
    // 37.4 s in, one of them paused: 36 ticks gone, and five seconds more for the cockroach.
    EXPECT_EQ(fieldOf(*squash, "timeValue", "text"), "29");
    EXPECT_EQ(fieldOf(*squash, "scoreValue", "text"), "260");

    auto results = game.dump("results.json");
    ASSERT_TRUE(results);
    EXPECT_EQ(fieldOf(*results, "timeValue", "text"), "0");
    EXPECT_EQ(fieldOf(*results, "scoreLine", "text"), "Score: $260");
    EXPECT_EQ(fieldOf(*results, "creditsLine", "text"), "Credits: +26");
    EXPECT_NEAR(fieldOf(*results, "shade", "alpha").get<double>(), 0.85, 1e-6);

    auto after = game.dump("after.json");
    ASSERT_TRUE(after);
    EXPECT_EQ((*after)["scene"], "levelselect");
    EXPECT_EQ(run.count("exitScene"), 1) << run.out;
    // Three books and two photos, no factor: the final score as it stood.
    nlohmann::json settings = nlohmann::json::parse(readFile(game.documents() / "gameSettings.json"));
    EXPECT_EQ(settings["totalScore"], 260);
    EXPECT_EQ(settings["point"], 26);
    EXPECT_EQ(settings["scores"][0], 260);

    fs::path shots = fs::path(STALLORA_BINARY_DIR) / "screenshots" / "headless";
    fs::create_directories(shots);
    for (const char* shot : {"sign_start.png", "sign_stamping.png", "sign_photo.png", "sign_pause.png",
                             "sign_cockroach.png", "sign_results.png"}) {
        ASSERT_TRUE(fs::exists(game.file(shot))) << shot;
        EXPECT_GT(fs::file_size(game.file(shot)), 1000u) << shot;
        fs::copy_file(game.file(shot), shots / shot, fs::copy_options::overwrite_existing);
    }
}

}  // namespace
}  // namespace stallora::signing

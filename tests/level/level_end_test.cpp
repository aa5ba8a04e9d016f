// A real cooking level played to its end by touches in virtual time, into the results, with the
// game's shared cloud client talking to the local cloud service.
#include "level_fixture.h"
#include "server/store.h"

namespace stallora::level::testing {
namespace {

TEST_F(LevelEndTest, ALevelPlayedToItsEndRegistersLogsInAndSubmits) {
    // A best of 300 that was never submitted: the form waits after every level.
    game::Record s = game::newSettingsRecord();
    s["scores"] = {300, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    s["highScore"] = 300;
    s["totalScore"] = 300;
    saveSettings(s);
    playOneClamToTheEnd();
    EXPECT_EQ(text("scoreLine"), "Score: $50");
    EXPECT_EQ(text("creditsLine"), "Credits: +5");
    ASSERT_TRUE(overlay()->flagRaised());
    entry()->setText("Stall Keeper");
    tapOn("submit");
    ASSERT_TRUE(waitFor([&] { return overlay() && overlay()->formState() == FormState::Submitted; }));
    game::Record saved = settingsFile();
    EXPECT_NE(game::recordText(saved, "userId"), "");
    EXPECT_EQ(saved["highScore"], 300);
    EXPECT_EQ(saved["submittedHighScore"], saved["highScore"]);
    EXPECT_EQ(saved["totalScore"], 350);
    EXPECT_EQ(saved["point"], 5);
    auto board = service->store().leaderboard(kBoard, 10);
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board[0].value, 300);
    EXPECT_EQ(board[0].username, "Stall Keeper");
}

TEST_F(LevelEndTest, RestartGivesFullTimeAndScoreZeroWithTheTotalsAlreadySaved) {
    playOneClamToTheEnd();
    waitIdle();
    tapOn("restart");
    rt.step(0);
    EXPECT_EQ(rt.scenes.currentName(), "playlevel");
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_FALSE(level()->kitchen()->ended());
    EXPECT_EQ(hudText("timeValue"), "90");
    EXPECT_EQ(hudText("scoreValue"), "0");
    game::Record saved = settingsFile();
    EXPECT_EQ(saved["totalScore"], 50);
    EXPECT_EQ(saved["point"], 5);
    EXPECT_EQ(saved["scores"][0], 50);
    // The new round runs: the clock ticks again.
    rt.advance(1000);
    EXPECT_EQ(hudText("timeValue"), "89");
}

TEST_F(LevelEndTest, ExitLeadsToTheLevelSelection) {
    playOneClamToTheEnd();
    tapOn("exit");
    rt.step(0);
    EXPECT_EQ(rt.scenes.currentName(), "new_levelselect");
}

}  // namespace
}  // namespace stallora::level::testing

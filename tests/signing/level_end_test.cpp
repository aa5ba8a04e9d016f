// A real cooking level played to its end by touches in virtual time, into the results, with the
// game's shared cloud client talking to the local cloud service.
#include "results_fixture.h"
#include "scenes/cooking/level_globals.h"
#include "scenes/cooking/play_level.h"
#include "server/store.h"

namespace stallora::signing::testing {
namespace {

constexpr platform::Point kRawClam{117, 78};
constexpr platform::Point kWok0{4, 82};
constexpr platform::Point kFireOff0{6, 145};
constexpr platform::Point kPlate{-132, 37};
constexpr platform::Point kTable0{-135, -51};

class LevelEndTest : public ResultsTest {
protected:
    void SetUp() override {
        ResultsTest::SetUp();
        cloud::cloud().setBaseAddress(baseUrl());
        cooking::globals() = cooking::LevelGlobals{};
        cooking::setLevelRandom(&random);  // the first tick orders a clam at table 0, nothing else
        rt.scenes.add<cooking::PlayLevel>("playlevel");
    }
    void TearDown() override {
        cooking::setLevelRandom(nullptr);
        ResultsTest::TearDown();
    }
    cooking::PlayLevel* level() { return dynamic_cast<cooking::PlayLevel*>(rt.scenes.current()); }
    void drag(platform::Point from, platform::Point to) {
        rt.touchBegin(from.x, from.y);
        rt.touchMove((from.x + to.x) / 2, (from.y + to.y) / 2);
        rt.touchMove(to.x, to.y);
        rt.touchEnd(to.x, to.y);
    }
    // Fries a clam, plates it and serves it to table 0 (+100 paid, −50 for the clam), then lets
    // the clock run out.
    void playOneClamToTheEnd() {
        rt.scenes.gotoScene("playlevel");
        rt.step(0);
        ASSERT_NE(level(), nullptr);
        drag(kRawClam, kWok0);
        rt.advance(3500);
        rt.tap(kWok0.x, kWok0.y);  // one stir keeps it from burning
        rt.advance(4000);
        rt.tap(kFireOff0.x, kFireOff0.y);
        drag(kWok0, kPlate);
        drag({kPlate.x, kPlate.y - 2}, kTable0);
        ASSERT_EQ(level()->kitchen()->levelScore(), 50);
        rt.advance(static_cast<platform::Millis>(level()->kitchen()->timeLeft()) * 1000 + 100);
        ASSERT_TRUE(level()->kitchen()->ended());
        rt.advance(250);
        ASSERT_NE(overlay(), nullptr);
    }
    std::string hudText(const std::string& name) { return text(name); }

    platform::ScriptedRandom random;
};

TEST_F(LevelEndTest, ALevelPlayedToItsEndRegistersLogsInAndSubmits) {
    // A best of 300 that was never submitted: the form waits after every level.
    app::Record s = app::newSettingsRecord();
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
    app::Record saved = settingsFile();
    EXPECT_NE(app::recordText(saved, "userId"), "");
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
    app::Record saved = settingsFile();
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
}  // namespace stallora::signing::testing

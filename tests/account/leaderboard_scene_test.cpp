// The leaderboard screen against the local cloud service: the rows of the answer in its order,
// the own high score, nothing fetched without network, and the banner.
#include "account_fixture.h"

namespace stallora::account::testing {
namespace {

// Scores go into the service's store first and the scene is entered afterwards, so the rows travel
// through the real HTTP client. Entering takes one loop step; the answer comes in later, while
// waitFor or waitIdle polls.
class LeaderboardTest : public AccountTest {
protected:
    platform::controls::ScrollList* list() {
        // Null when the current scene has no list called board. The tests use the result
        // unchecked, so call this while the leaderboard is on screen.
        return dynamic_cast<platform::controls::ScrollList*>(find("board"));
    }
    // The text of each row that is drawn.
    std::vector<std::string> rowTexts() {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < list()->numRows(); ++i) {
            platform::Group* row = list()->rowGroup(i);
            auto* t = row ? dynamic_cast<platform::Text*>(row->find("row")) : nullptr;
            // A row without a drawn text still gets an entry, so index i of the result stays row i
            // of the list.
            out.push_back(t ? t->text() : "<not drawn>");
        }
        return out;
    }
    void submit(const std::string& name, long long value) {
        // Each call registers another account, then writes its score to the store directly,
        // without the client.
        std::string userId = accountWith({}, "", "", name);
        ASSERT_TRUE(server::awaitWrite([&](auto done) { service->store().submitScore(kBoard, userId, name, value, 0, done); }));
    }
};

TEST_F(LeaderboardTest, ThreeEntriesGiveThreeRowsNumberedInTheOrderReceived) {
    submit("player42", 980);
    submit("wok.master", 1500);
    submit("lin", 20);
    game::Record s = game::newSettingsRecord();
    s["highScore"] = 980;
    saveSettings(s);
    enter(kLeaderboardScene);
    EXPECT_EQ(text("title"), "Leaderboard");
    EXPECT_EQ(text("highScore"), "Your High Score: 980");
    EXPECT_EQ(list()->numRows(), 0u) << "empty until the answer";
    ASSERT_TRUE(waitFor([&] { return list()->numRows() > 0; }));
    // Rows can be counted before they are drawn, and rowTexts needs the drawn groups.
    rt.step(0);
    // Submitted as 980, 1500, 20 but expected as 1500, 980, 20: the numbers follow the answer, not
    // the order of submission.
    EXPECT_EQ(rowTexts(), (std::vector<std::string>{"1. wok.master - 1500", "2. player42 - 980", "3. lin - 20"}));
    auto* first = list()->rowGroup(0);
    ASSERT_NE(first, nullptr);
    EXPECT_DOUBLE_EQ(list()->rowGroup(1)->y - first->y, 48);
    auto* row = dynamic_cast<platform::Text*>(first->find("row"));
    EXPECT_EQ(row->style().size, 12);
    EXPECT_EQ(row->style().font, platform::kSystemFontBold);

    platform::Bounds bounds = list()->contentBounds();
    EXPECT_DOUBLE_EQ(bounds.width(), 400);
    EXPECT_DOUBLE_EQ(bounds.height(), 220);
    EXPECT_DOUBLE_EQ(bounds.centre().x, 0);
    // With the origin at the centre of the stage, the list reaches from -200 to 200 across and
    // from -90 to 130 down.
    EXPECT_DOUBLE_EQ(bounds.centre().y, 20);
    ASSERT_TRUE(list()->mask.has_value()) << "clipped to its own size";
}

TEST_F(LeaderboardTest, APlayerWithoutAHighScoreSeesZeroAndTheListFilledOnce) {
    submit("player42", 980);
    enter(kLeaderboardScene);
    EXPECT_EQ(text("highScore"), "Your High Score: 0");
    ASSERT_TRUE(waitFor([&] { return list()->numRows() == 1; }));
    // A second list arriving in the same visit (an earlier screen's request) adds nothing.
    client.leaderboards.getAll();
    // The second answer has to be in before the row count can show that it added nothing.
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(list()->numRows(), 1u);
}

TEST_F(LeaderboardTest, WithoutNetworkNothingIsFetched) {
    submit("player42", 980);
    online = false;
    enter(kLeaderboardScene);
    EXPECT_EQ(http.pending(), 0u);
    EXPECT_EQ(list()->numRows(), 0u);
    EXPECT_EQ(text("title"), "Leaderboard");
}

TEST_F(LeaderboardTest, ChineseTextsAndFonts) {
    ASSERT_TRUE(game::saveTable({{"lang", "zhcn"}}, game::kLanguageFile));
    online = false;
    enter(kLeaderboardScene);
    EXPECT_EQ(text("title"), "排行榜");
    EXPECT_EQ(text("highScore"), "你的最高得分: 0");
    EXPECT_EQ(game::globals().numberFontName, "Helvetica");
    EXPECT_EQ(game::globals().textFontName, "Helvetica");
}

TEST_F(LeaderboardTest, TheBannerShowsOnlyWithAdvertising) {
    online = false;
    enter(kLeaderboardScene);
    EXPECT_FALSE(platform::services::ads().showing());
    // Advertising is switched on between two visits. The single showAd line counted below covers
    // both, so the first visit printed none.
    enter("blank");
    game::globals().have_ads = true;
    platform::services::ads().init("admob", "a1508d9e7f6c5b4", {});
    enter(kLeaderboardScene);
    EXPECT_TRUE(platform::services::ads().showing());
    EXPECT_EQ(countLines("showAd"), 1);
    // The banner covers the top-left corner: the title and the high score move just below it.
    const double bannerBottom = -rt.content().height / 2 + platform::services::Ads::kBannerHeight;
    // Y grows downwards from the centre: on a stage 320 high the top edge is -160, and the banner
    // ends its own height below that.
    EXPECT_GE(find("title")->contentBounds().yMin, bannerBottom);
    EXPECT_GE(find("highScore")->contentBounds().yMin, bannerBottom);
    EXPECT_GT(find("highScore")->contentBounds().xMin, find("title")->contentBounds().xMax);
}

TEST_F(LeaderboardTest, CloseGoesStraightToTheMainMenu) {
    online = false;
    enter(kLeaderboardScene);
    tapOn("close");
    rt.step(0);
    EXPECT_EQ(scene(), "mainmenu");
    EXPECT_EQ(countLines("Destory"), 1);
}

TEST_F(LeaderboardTest, AnAnswerAfterTheScreenIsGoneIsDropped) {
    submit("player42", 980);
    enter(kLeaderboardScene);
    // Nothing has been polled since the scene was entered, so its request is still open here and
    // is answered during waitIdle, with the screen gone.
    enter("blank");
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(find("board"), nullptr);
}

}  // namespace
}  // namespace stallora::account::testing

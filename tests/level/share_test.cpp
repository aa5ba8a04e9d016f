// The share to Facebook from the results screen, with the scripted Facebook client.
#include <fstream>

#include "results_fixture.h"

namespace stallora::level::testing {
namespace {

using platform::services::LoginAnswer;

class ShareTest : public ResultsTest {
protected:
    platform::services::Facebook& fb() { return platform::services::facebook(); }
    // A file that does not exist gives an empty list, so the tests can ask for "nothing was
    // posted" without checking for the file first.
    std::vector<std::string> postLines() {
        std::ifstream in(docs.path() / platform::services::kFacebookPostsFile);
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
};

TEST_F(ShareTest, LoginsPublishPermissionPostAndAlert) {
    endLevelAndShow(1234567);
    tapOn("fbBtn");
    ASSERT_TRUE(fb().loginPending());
    fb().answerLogin(LoginAnswer::Login);
    // The share moves on in a later frame, not inside answerLogin, so a step is needed before the
    // second login can be seen.
    rt.advance(16);
    ASSERT_TRUE(fb().loginPending()) << "a second login, asking to publish";
    // The first login asks for no permission; publishing is requested in the second one.
    EXPECT_EQ(fb().permissions(), std::vector<std::string>{"publish_actions"});
    fb().answerLogin(LoginAnswer::Login);
    rt.advance(16);
    rt.advance(16);
    // The list is compared whole and in order: the first session is closed before the login for
    // publishing, and the second after the post. An extra or missing call fails the test as well.
    std::vector<std::string> expected = {"login 123456789012345", "logout", "login 123456789012345 publish_actions",
                                         "request POST me/feed", "logout"};
    EXPECT_EQ(fb().calls(), expected);
    auto alerts = platform::alert::openAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Facebook");
    EXPECT_EQ(alerts[0].message, "You score has been shared");
    EXPECT_EQ(alerts[0].buttons, std::vector<std::string>{"OK"});
    EXPECT_EQ(platform::alert::answerAlert(1), "");

    auto lines = postLines();
    ASSERT_EQ(lines.size(), 1u);
    auto post = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(post["appId"], "123456789012345");
    // The digits are grouped by thousands, so 1234567 becomes 1,234,567.
    EXPECT_EQ(post["fields"]["message"], "Just scored a 1,234,567 on Stallora!");
    EXPECT_EQ(post["fields"]["name"], "Download Stallora to Compete with Me!");
    EXPECT_EQ(post["fields"]["caption"], "Stallora");
    EXPECT_EQ(post["fields"]["link"], "http://games.test/stallora/index.php?from=app");
    EXPECT_EQ(post["fields"]["picture"], "http://games.test/stallora/icon_90.png");
    EXPECT_TRUE(button("fbBtn")->isEnabled());
}

TEST_F(ShareTest, AnyOtherLoginOutcomeEndsTheShareSilently) {
    struct Case {
        const char* what;
        LoginAnswer first;
        std::optional<LoginAnswer> second;
        std::size_t calls;
    };
    // The last number counts the recorded calls. A share that ends at the first login has made 1;
    // one that ends at the second has made 3: login, logout and the login for publishing. A
    // request to post would be one more.
    const Case cases[] = {
        {"first login cancelled", LoginAnswer::Cancel, std::nullopt, 1},
        {"first login failed", LoginAnswer::Error, std::nullopt, 1},
        {"publishing refused", LoginAnswer::Login, LoginAnswer::Cancel, 3},
        {"publishing failed", LoginAnswer::Login, LoginAnswer::Error, 3},
    };
    endLevelAndShow(80);
    for (const Case& c : cases) {
        // The reset empties the recorded calls so that each count starts at 0, and the scripted
        // form is chosen again after it. One overlay serves the four cases, so the share button
        // has to work again after each outcome.
        fb().reset();
        fb().setForm(platform::services::FacebookForm::Scripted);
        tapOn("fbBtn");
        fb().answerLogin(c.first);
        rt.advance(16);
        if (c.second) {
            fb().answerLogin(*c.second);
            rt.advance(16);
        }
        // One more frame gives a late call or alert the chance to appear before its absence is
        // checked.
        rt.advance(16);
        EXPECT_EQ(fb().calls().size(), c.calls) << c.what;
        EXPECT_FALSE(fb().loginPending()) << c.what;
        EXPECT_TRUE(platform::alert::openAlerts().empty()) << c.what;
        EXPECT_TRUE(postLines().empty()) << c.what;
        EXPECT_TRUE(button("fbBtn")->isEnabled()) << c.what;
    }
}

TEST_F(ShareTest, ZarvikEditionUsesItsOwnAppIdAndChineseStory) {
    // The edition and the language are both set before the level ends. The edition decides the app
    // id used for the login, the language the text of the post.
    game::setZarvikEdition(true);
    game::saveTable({{"lang", "zhcn"}}, game::kLanguageFile);
    endLevelAndShow(-1234);
    tapOn("fbBtn");
    fb().answerLogin(LoginAnswer::Login);
    rt.advance(16);
    fb().answerLogin(LoginAnswer::Login);
    rt.advance(32);
    EXPECT_EQ(fb().calls().front(), "login 543210987654321");
    auto lines = postLines();
    ASSERT_EQ(lines.size(), 1u);
    // The minus sign stays in front of the grouped digits: -1234 becomes -1,234.
    EXPECT_EQ(nlohmann::json::parse(lines[0])["fields"]["message"], "刚在 Stallora 得到了 -1,234 分!");
    game::setZarvikEdition(false);
}

TEST_F(ShareTest, AShareOutlivingItsScreenDoesNothingMore) {
    endLevelAndShow(80);
    tapOn("fbBtn");
    // The screen is left while the login is still open, so its answer arrives when the overlay is
    // gone. The one recorded call is that login; a share still alive would have gone on to a
    // logout and a second login.
    tapOn("exit");
    rt.step(0);
    fb().answerLogin(LoginAnswer::Login);
    rt.advance(32);
    EXPECT_EQ(fb().calls().size(), 1u);
    EXPECT_TRUE(platform::alert::openAlerts().empty());
}

}  // namespace
}  // namespace stallora::level::testing

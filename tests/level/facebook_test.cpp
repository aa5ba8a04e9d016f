// The Facebook stand-in alone: sessions, Graph requests, the posts file, the desktop dialog and
// the driver's "facebook" action.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/automation/driver.h"
#include "platform/controls/button.h"
#include "platform/controls/text_field.h"
#include "platform/runtime.h"
#include "platform/services/facebook.h"
#include "platform/services/facebook_action.h"
#include "platform/storage/documents.h"
#include "storage/temp_folder.h"

namespace stallora::platform::services {
namespace {

// Every test talks to the one object facebook() returns, so a session or pending login would leak
// into the next test without the resets on both sides. A login goes through the listener from
// recorder(), the answer is delivered when settle() moves the loop, and the test then reads events
// in order of arrival.
class FacebookTest : public ::testing::Test {
protected:
    void SetUp() override {
        storage::setDocumentsFolder(docs.path());
        fb().reset();
        // Chosen after reset(), as in the login loop below. With the Scripted form a login stays
        // pending until answerLogin() is called; the two dialog tests switch to Desktop
        // themselves.
        fb().setForm(FacebookForm::Scripted);
    }
    void TearDown() override { fb().reset(); }
    Facebook& fb() { return facebook(); }
    // The returned listener holds this fixture's address, so it must not be called after the
    // fixture is gone.
    FacebookListener recorder() {
        return [this](const FacebookEvent& e) { events.push_back(e); };
    }
    // Moves virtual time on by 16 ms, about one frame; answers given earlier reach the listener
    // during this step.
    void settle() { rt.advance(16); }

    ::stallora::testing::TempFolder docs;
    Runtime rt{{.device = "iphone"}};
    std::vector<FacebookEvent> events;
};

TEST_F(FacebookTest, LoginOutcomesArriveAsSessionPhases) {
    struct Case {
        LoginAnswer answer;
        const char* phase;
        bool loggedIn;
    };
    // Only the first element names Case: the list's element type is deduced from it, and the bare
    // braces after it are converted to that type.
    for (Case c : {Case{LoginAnswer::Login, "login", true}, {LoginAnswer::Cancel, "loginCancelled", false},
                   {LoginAnswer::Error, "loginFailed", false}}) {
        // Without a reset in each round, the session opened by the Login case would still be there
        // for Cancel and Error, where loggedIn() must be false.
        fb().reset();
        fb().setForm(FacebookForm::Scripted);
        events.clear();
        fb().login("123456789012345", recorder());
        EXPECT_TRUE(fb().loginPending());
        fb().answerLogin(c.answer);
        EXPECT_TRUE(events.empty()) << "answers come from the loop";
        settle();
        ASSERT_EQ(events.size(), 1u) << c.phase;
        EXPECT_EQ(events[0].type, "session");
        EXPECT_EQ(events[0].phase, c.phase);
        EXPECT_EQ(!events[0].token.empty(), c.loggedIn);
        EXPECT_EQ(fb().loggedIn(), c.loggedIn);
    }
}

// Events by index: 0 login, 1 "me", 2 the refused post, 3 the refused friends request, 4 logout, 5
// "me" without a session.
TEST_F(FacebookTest, GraphRequests) {
    fb().login("app", recorder());
    fb().answerLogin(LoginAnswer::Login);
    settle();
    fb().request("me");
    fb().request("me/feed", "POST", {{"message", "hi"}});  // no publish permission yet
    fb().request("me/friends");
    settle();
    ASSERT_EQ(events.size(), 4u);
    auto me = nlohmann::json::parse(events[1].response);
    EXPECT_EQ(me["username"], "scripted.player");
    EXPECT_EQ(me["name"], "Scripted Player");
    EXPECT_TRUE(events[2].isError);
    EXPECT_TRUE(events[3].isError);

    // Logout and request go out before a single settle(), so this also checks that their events
    // keep the order of the calls.
    fb().logout();
    fb().request("me");
    settle();
    EXPECT_EQ(events[4].phase, "logout");
    EXPECT_TRUE(events[5].isError) << "nothing answers without a session";
}

TEST_F(FacebookTest, NamesThatAreNotUtf8AnswerWithReplacementCharacters) {
    // The sign-in dialog takes whatever bytes are typed; the answers are JSON all the same.
    fb().login("app", recorder(), {"publish_actions"});
    // The byte ff never occurs in UTF-8, and c3 opens a two-byte sequence that the end of the
    // string cuts off. Each must come back as U+FFFD, which is ef bf bd in UTF-8.
    fb().answerLogin(LoginAnswer::Login, {"1", "Ril\xffva", "cook\xc3"});
    settle();
    fb().request("me");
    // A post stores the username as well, so the broken bytes have to survive that path too;
    // publish_actions is granted above so that the post is not refused for lack of permission.
    fb().request("me/feed", "POST", {{"message", "hi"}});
    settle();
    ASSERT_EQ(events.size(), 3u);
    auto me = nlohmann::json::parse(events[1].response);
    EXPECT_EQ(me["name"], "Ril\xef\xbf\xbdva");
    EXPECT_EQ(me["username"], "cook\xef\xbf\xbd");
    EXPECT_FALSE(events[2].isError) << events[2].response;
}

TEST_F(FacebookTest, PostsAreAppendedAsJsonLines) {
    fb().login("app", recorder(), {"publish_actions"});
    fb().answerLogin(LoginAnswer::Login);
    // Both posts are made before the loop has delivered the login event, and they must still be
    // accepted.
    fb().request("me/feed", "POST", {{"message", "first"}});
    fb().request("me/feed", "POST", {{"message", "second"}});
    settle();
    std::ifstream in(docs.path() / kFacebookPostsFile);
    std::vector<nlohmann::json> posts;
    // Each line has to be a complete JSON document by itself, otherwise parse() throws and the
    // test fails.
    for (std::string l; std::getline(in, l);) posts.push_back(nlohmann::json::parse(l));
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[0]["fields"]["message"], "first");
    EXPECT_EQ(posts[1]["fields"]["message"], "second");
    EXPECT_EQ(posts[1]["user"], "scripted.player");
    EXPECT_NE(posts[0]["id"], posts[1]["id"]);
    EXPECT_FALSE(events.back().isError);
}

TEST_F(FacebookTest, ListenerOfALeftScreenHearsNothing) {
    OwnerId screen = newOwner();
    {
        // The login is made in the screen's scope, which ties the listener to that owner. Retiring
        // the owner while the login is pending must silence the later answer.
        OwnerScope scope(screen);
        fb().login("app", recorder());
    }
    retireOwner(screen);
    fb().answerLogin(LoginAnswer::Login);
    settle();
    EXPECT_TRUE(events.empty());
}

TEST_F(FacebookTest, DriverActionAnswersNowOrTheNextLogin) {
    automation::Driver driver(rt);
    addFacebookAction(driver.actions);
    std::string error;
    ASSERT_TRUE(driver.loadText("0 facebook cancel\n", "fb", error)) << error;
    // No login is pending when the action runs, so the "cancel" has to be kept until one starts.
    ASSERT_TRUE(driver.runDue(error)) << error;
    fb().login("app", recorder());  // answered by the waiting "cancel"
    settle();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].phase, "loginCancelled");
    // The unknown word passes loadText() and is refused when the action runs, with a message
    // naming the accepted answers.
    ASSERT_TRUE(driver.loadText("0 facebook maybe\n", "fb", error)) << error;
    EXPECT_FALSE(driver.runDue(error));
    EXPECT_NE(error.find("login, cancel or error"), std::string::npos) << error;
}

TEST_F(FacebookTest, DesktopDialogSignsInWithTheTypedNames) {
    fb().setForm(FacebookForm::Desktop);
    fb().login("app", recorder());
    // The dialog is looked up without a settle(), so login() itself has to put it on the stage.
    Node* dialog = rt.stage().find("facebookDialog");
    ASSERT_NE(dialog, nullptr);
    auto* name = dynamic_cast<controls::TextField*>(rt.stage().find("facebookName"));
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->hasFocus());
    // Typed text goes to the field with the focus, which is why the focus is checked first.
    rt.input.text("Kim Lee");
    Point ok = rt.stage().find("facebookLogIn")->contentBounds().centre();
    rt.tap(ok.x, ok.y);
    settle();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].phase, "login");
    EXPECT_EQ(fb().user().name, "Kim Lee");
    // The username is derived from the typed name: "Kim Lee" in lower case, with a dot for the
    // space.
    EXPECT_EQ(fb().user().username, "kim.lee");
    EXPECT_EQ(rt.stage().find("facebookDialog"), nullptr);

    // A second login opens the dialog again even though the first session was not logged out.
    fb().login("app", recorder());
    auto* again = dynamic_cast<controls::TextField*>(rt.stage().find("facebookName"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->text(), "Kim Lee") << "the dialog offers the last user";
    Point cancel = rt.stage().find("facebookCancel")->contentBounds().centre();
    rt.tap(cancel.x, cancel.y);
    settle();
    EXPECT_EQ(events.back().phase, "loginCancelled");
}

TEST_F(FacebookTest, DesktopDialogNeedsAName) {
    fb().setForm(FacebookForm::Desktop);
    fb().login("app", recorder());
    // The name field is left empty here, so the tap must neither sign in nor cancel: no event
    // arrives and the login stays pending.
    Point ok = rt.stage().find("facebookLogIn")->contentBounds().centre();
    rt.tap(ok.x, ok.y);
    settle();
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(fb().loginPending());
    fb().logout();
    settle();
    EXPECT_EQ(rt.stage().find("facebookDialog"), nullptr) << "logging out closes the dialog";
}

}  // namespace
}  // namespace stallora::platform::services

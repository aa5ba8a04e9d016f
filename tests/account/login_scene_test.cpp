// The start-up login against the local cloud service: each way in, the console lines of the
// chain, the records it leaves, and the one exit 1000 ms after the chain has ended.
#include "account_fixture.h"

namespace stallora::account::testing {
namespace {

using platform::services::FacebookUser;
using platform::services::LoginAnswer;
using platform::services::facebook;

// A test saves the records the visit should start from, enters the scene, answers the Facebook
// login if one was started, and then follows the chain to its exit. Network answers arrive by
// polling with game time standing still, so the delay before the exit can be measured exactly.
class LoginTest : public AccountTest {
protected:
    LoginFlow* flow() {
        auto* s = dynamic_cast<LoginScene*>(rt.scenes.current());
        // Null once another scene is current, so a test that calls through it directly must still
        // be on the login screen.
        return s ? s->flow() : nullptr;
    }
    // The chain has asked for the exit: it leaves exactly 1000 ms later, not before.
    void expectExitTo(const std::string& next) {
        // Neither wait moves game time, so the full delay is still ahead however long the service
        // took. The two advances then add up to 990 and 1010 ms, one on each side of the 1000 ms
        // mark.
        ASSERT_TRUE(waitFor([&] { return flow() && flow()->exitRequested(); }));
        ASSERT_TRUE(waitIdle());
        rt.advance(990);
        EXPECT_EQ(scene(), kLoginScene) << "still waiting out the second";
        rt.advance(20);
        EXPECT_EQ(scene(), next);
        // Counted over the whole test, so a chain that left twice would fail here even though the
        // scene is the right one.
        EXPECT_EQ(countLines("goTo " + next), 1);
    }
    // Answers the Facebook login the scene started.
    void answerFacebook(LoginAnswer answer, const FacebookUser& user = facebook().scriptedUser()) {
        // The scene must already have started a login, so this comes after enter. The step
        // afterwards lets the loop run once with the answer given.
        ASSERT_TRUE(facebook().loginPending());
        facebook().answerLogin(answer, user);
        rt.step(0);
    }
};

TEST_F(LoginTest, ShowsTheLoadingPictureOfTheLanguageOverTheBackdrop) {
    struct Case {
        const char* lang;
        const char* picture;
    };
    // The language is read anew on each visit, so the file is written before entering. French has
    // no picture of its own here and gets the same one as English.
    for (Case c : {Case{"zhtw", "loading_zhtw"}, {"zhcn", "loading_zhcn"}, {"en", "loadingbg"}, {"fr", "loadingbg"}}) {
        ASSERT_TRUE(game::saveTable({{"lang", c.lang}}, game::kLanguageFile));
        online = false;
        enter(kLoginScene);
        auto* picture = dynamic_cast<platform::Image*>(find(c.picture));
        ASSERT_NE(picture, nullptr) << c.lang;
        EXPECT_EQ(picture->file, std::string("images/") + c.picture + ".png");
        EXPECT_EQ(picture->contentBounds().width(), 480);
        auto* backdrop = dynamic_cast<platform::Rect*>(find("backdrop"));
        ASSERT_NE(backdrop, nullptr);
        EXPECT_EQ(backdrop->fillColor, (platform::Color{149, 185, 51, 255}));
        // Leaving before any time has passed keeps the pending exit from firing, and the next
        // round builds a new scene.
        enter("blank");
    }
}

TEST_F(LoginTest, FirstStartWithoutNetworkGoesToTheAccountScreenAfterASecond) {
    online = false;
    enter(kLoginScene);
    expectExitTo(kSetupScene);
    EXPECT_TRUE(facebook().calls().empty()) << "no login is tried";
    EXPECT_EQ(service->store().findByEmail(""), std::nullopt);
    EXPECT_EQ(countLines("Destory"), 1);
    EXPECT_EQ(settingsFile(), game::newSettingsRecord()) << "the records stay as they were";
}

TEST_F(LoginTest, BypassWithASavedUserIdSyncsWithoutFacebookAndGoesToTheMainMenu) {
    // The server is ahead of the phone in both numbers, 900 against 300 for the total and 120
    // against 5 for the points, so a merge that kept the local values would show. The flag
    // store_wok has to come back as the entry wok of the store file.
    std::string userId = accountWith({.totalScore = 900, .points = 120, .highScore = 400, .flags = {"store_wok"}});
    game::Record s = game::newSettingsRecord();
    s["userId"] = userId;
    s["loginBypass"] = true;
    s["email"] = "cook@stall.example";
    s["password"] = "wok123";
    s["totalScore"] = 300;
    s["point"] = 5;
    saveSettings(s);
    // The order of lines is compared from the entry into the scene onwards, so whatever the
    // preparation printed is dropped.
    lines.clear();
    enter(kLoginScene);
    expectExitTo("loadmainmenu");

    EXPECT_TRUE(facebook().calls().empty()) << "the bypass never asks Facebook";
    // The profile is fetched and merged before it is sent back; the other order would overwrite
    // the server's 900 with 300. linesAmong also lets through every authListener line, so an
    // unexpected extra cloud answer breaks the comparison too.
    std::vector<std::string> expected = {"--sync",
                                         "Login...",
                                         "authListener loggedIn",
                                         "User is logged in: true",
                                         "authListener getUserProfile",
                                         "----Start backup",
                                         "----restore success",
                                         "----backup success",
                                         "authListener updateProfile",
                                         "----updateProfile OK",
                                         "goTo loadmainmenu",
                                         "Destory"};
    EXPECT_EQ(linesAmong(expected), expected);
    game::Record saved = settingsFile();
    EXPECT_EQ(saved["totalScore"], 900) << "the server's higher total came back";
    EXPECT_EQ(saved["point"], 120);
    EXPECT_EQ(saved["highScore"], 400);
    // Read without the loader, which would fill the password in again from the credential store.
    EXPECT_EQ(rawSettingsFile()["password"], "") << "the password stays out of the file";
    EXPECT_EQ(storeFile()["wok"], true);
    EXPECT_EQ(serverField(userId, "totalScore"), "900");
    for (const auto& line : lines) EXPECT_EQ(line.find("wok123"), std::string::npos) << line;
}

TEST_F(LoginTest, TheWayWithoutFacebookReadsTheRecordsAgainFromStorage) {
    std::string userId = accountWith({.totalScore = 10});
    game::Record s = game::newSettingsRecord();
    s["userId"] = userId;
    s["loginBypass"] = true;
    saveSettings(s);
    // The copy the flow was made with is older than the file: the file counts.
    int exits = 0;
    // The flow runs here without a scene: startExit counts the requests to leave, where the scene
    // would begin its one second delay.
    LoginPorts ports{.services = {.client = &client, .networkReachable = [] { return true; }},
                     .startExit = [&] { ++exits; }};
    game::Record older = game::newSettingsRecord();
    // This copy has the bypass but no user id of its own, so the login below can only come from
    // the id in the file.
    older["loginBypass"] = true;
    auto flow = std::make_shared<LoginFlow>(ports, older, game::newStoreRecord());
    flow->begin(false);
    // Checked before anything is polled: the saved records must have been read again within begin
    // itself.
    EXPECT_EQ(countLines("Login..."), 1);
    ASSERT_TRUE(waitFor([&] { return exits > 0; }));
    EXPECT_EQ(countLines("authListener updateProfile"), 1);
    EXPECT_EQ(flow->records().settings["totalScore"], 10);
    EXPECT_EQ(exits, 1);
}

TEST_F(LoginTest, CancelledFacebookLoginWithoutUserIdGoesToTheAccountScreen) {
    enter(kLoginScene);
    // Comparing the whole list also shows that the scene asked once.
    ASSERT_EQ(facebook().calls(), std::vector<std::string>{std::string("login ") + kFacebookAppId})
        << "the app's id, no extra permissions";
    answerFacebook(LoginAnswer::Cancel);
    // With no saved user id there is no account to sync, so the way leads to the account screen;
    // the next test has an id and reaches the main menu.
    expectExitTo(kSetupScene);
    EXPECT_EQ(countLines("exit if login error"), 1);
    EXPECT_EQ(facebook().calls().back(), "logout");
    EXPECT_EQ(http.pending(), 0u);
}

TEST_F(LoginTest, FailedFacebookLoginFallsBackToTheSavedUserIdOnce) {
    std::string userId = accountWith({.totalScore = 50});
    game::Record s = game::newSettingsRecord();
    s["userId"] = userId;
    s["fbusername"] = "old.friend";
    saveSettings(s);
    enter(kLoginScene);
    answerFacebook(LoginAnswer::Error);
    // A second session event of this visit (another failure) must not start a second chain.
    flow()->onFacebookEvent({.type = "session", .phase = "loginFailed"});
    expectExitTo("loadmainmenu");
    EXPECT_EQ(countLines("exit if login error"), 1);
    EXPECT_EQ(countLines("authListener loggedIn"), 1);
    EXPECT_EQ(countLines("authListener updateProfile"), 1);
}

TEST_F(LoginTest, FacebookAnswerWithoutUserNameRegistersWithItsId) {
    enter(kLoginScene);
    // With an empty user name and no saved one, the id takes its place: 12345 becomes fbusername
    // and is also what the account is registered under.
    answerFacebook(LoginAnswer::Login, {.id = "12345", .name = "Lin Wai", .username = ""});
    expectExitTo("loadmainmenu");
    EXPECT_EQ(countLines("fb login ok"), 1);
    EXPECT_EQ(countLines("registerUser...12345"), 1);
    game::Record saved = settingsFile();
    EXPECT_EQ(saved["fbusername"], "12345");
    EXPECT_EQ(saved["username"], "Lin Wai");
    std::string userId = game::recordText(saved, "userId");
    ASSERT_FALSE(userId.empty()) << "the registration's user id is kept";
    auto account = service->store().findByEmail("12345");
    ASSERT_TRUE(account.has_value()) << "sent as the e-mail address";
    EXPECT_EQ(account->userId, userId);
    EXPECT_FALSE(account->passwordHash.has_value()) << "no password";
    EXPECT_EQ(serverField(userId, "fbusername"), "12345");
    EXPECT_EQ(serverField(userId, "username"), "Lin Wai");
}

TEST_F(LoginTest, ASavedFacebookNameStaysWhenTheAnswerHasNoUserName) {
    game::Record s = game::newSettingsRecord();
    s["fbusername"] = "earlier.name";
    saveSettings(s);
    enter(kLoginScene);
    answerFacebook(LoginAnswer::Login, {.id = "12345", .name = "Lin Wai", .username = ""});
    // Waiting for the request alone is enough, and as no time passes the login scene stays current
    // and flow() stays valid.
    ASSERT_TRUE(waitFor([&] { return flow()->exitRequested(); }));
    EXPECT_EQ(settingsFile()["fbusername"], "earlier.name");
    // The saved name comes before the id 12345 as the replacement for a missing user name.
    EXPECT_EQ(countLines("registerUser...earlier.name"), 1);
}

TEST_F(LoginTest, ARefusedRegistrationStoresNoUserId) {
    // The Facebook name is taken, and this sign-in's token is no signed one (no issuer reached):
    // the service refuses.
    accountWith({}, "taken.name");
    platform::services::facebook().setTokenIssuer("");
    enter(kLoginScene);
    answerFacebook(LoginAnswer::Login, {.id = "777", .name = "Someone", .username = "taken.name"});
    expectExitTo("loadmainmenu");
    EXPECT_EQ(countLines("authListener registerUser"), 1);
    EXPECT_EQ(settingsFile()["userId"], "");
    EXPECT_EQ(countLines("authListener loggedIn"), 0) << "nothing is sent after the refusal";
}

TEST_F(LoginTest, AFailedFacebookProfileRequestLeadsOutWithoutACloudCall) {
    enter(kLoginScene);
    // A login reported while the stand-in holds no session: its profile request fails.
    flow()->onFacebookEvent({.type = "session", .phase = "login"});
    EXPECT_EQ(facebook().calls().back(), "request GET me");
    expectExitTo(kSetupScene);
    EXPECT_EQ(countLines("fb login ok"), 1);
    EXPECT_EQ(countLines("No Login..."), 1);
    EXPECT_EQ(http.pending(), 0u);
    EXPECT_EQ(countLines("authListener registerUser"), 0);
}

TEST_F(LoginTest, ZarvikEditionGoesToTheAccountScreenUntilTheBonusIsGranted) {
    // Set before entering, because the login call made on entry already carries the edition's id.
    // The switch is global, and TearDown turns it off again.
    game::setZarvikEdition(true);
    enter(kLoginScene);
    ASSERT_EQ(facebook().calls().at(0), "login 543210987654321") << "the edition's own application id";
    answerFacebook(LoginAnswer::Login);
    // The Facebook login succeeds, yet the exit is the account screen; in the ordinary edition a
    // successful login leads to the main menu.
    expectExitTo(kSetupScene);
    EXPECT_EQ(settingsFile()["fbusername"], "scripted.player") << "the Facebook login went through";
}

TEST_F(LoginTest, MissingProfileLeadsOutWithTheRecordsAsTheyWere) {
    game::Record s = game::newSettingsRecord();
    // The id belongs to no account on the service, so the profile request is answered without a
    // profile. The merge must then be skipped, or the local total of 70 could be lost.
    s["userId"] = "no-such-account";
    s["loginBypass"] = true;
    s["totalScore"] = 70;
    saveSettings(s);
    enter(kLoginScene);
    expectExitTo("loadmainmenu");
    EXPECT_EQ(countLines("authListener getUserProfile"), 1);
    EXPECT_EQ(countLines("----Start backup"), 0);
    EXPECT_EQ(settingsFile()["totalScore"], 70);
}

TEST_F(LoginTest, LeavingEarlyCancelsThePendingExit) {
    online = false;
    enter(kLoginScene);
    // Without network the chain ends during enter, so the exit is already counting down and no
    // polling is needed.
    ASSERT_TRUE(flow()->exitRequested());
    rt.advance(500);
    enter("blank");
    // Together with the 500 ms before leaving this makes 1500 ms, well past the moment at which
    // the exit would have come.
    rt.advance(1000);
    EXPECT_EQ(scene(), "blank");
    EXPECT_EQ(countLines("goTo setup"), 0);
}

TEST_F(LoginTest, AnswersAfterTheSceneIsGoneAreMergedButLeadNowhere) {
    std::string userId = accountWith({.totalScore = 800, .points = 44});
    game::Record s = game::newSettingsRecord();
    s["userId"] = userId;
    s["loginBypass"] = true;
    saveSettings(s);
    enter(kLoginScene);
    enter("blank");  // before any answer came in
    // The answers reach the flow after its scene has gone: the merge must still be saved, and the
    // 2000 ms that follow would reveal an exit that was started all the same.
    ASSERT_TRUE(waitIdle());
    rt.advance(2000);
    EXPECT_EQ(scene(), "blank");
    EXPECT_EQ(settingsFile()["totalScore"], 800) << "the chain still saved what it merged";
    EXPECT_EQ(countLines("goTo loadmainmenu"), 0);
}

TEST_F(LoginTest, TheSimulatorNeverAsksFacebook) {
    // A second runtime beside the fixture's, which poses as a phone. It has its own scenes, so
    // both the login and its destination are registered again; the console lines still arrive in
    // the shared list.
    platform::Runtime simulator{{.device = "simulator"}};
    AccountServices services{.client = &client, .networkReachable = [] { return false; }};
    simulator.scenes.add(kLoginScene, [services] { return std::make_unique<LoginScene>(services); });
    simulator.scenes.add<EmptyScene>(kSetupScene);
    simulator.scenes.gotoScene(kLoginScene);
    simulator.step(0);
    EXPECT_TRUE(facebook().calls().empty());
    EXPECT_EQ(countLines("--sync"), 1) << "the way without Facebook, even without network";
    simulator.advance(1010);
    EXPECT_EQ(simulator.scenes.currentName(), kSetupScene);
    // TearDown leaves the scene of the fixture's runtime only, so this one is left by hand before
    // the local runtime is destroyed.
    simulator.scenes.leave();
}

}  // namespace
}  // namespace stallora::account::testing

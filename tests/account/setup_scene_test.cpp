// The account screen against the local cloud service: what it shows for each login state, the
// refused inputs, the sign-in that restores (or refuses to restore) the server's progress, the
// refused registration, and the Zarvik edition's bonus on two phones.
#include "account_fixture.h"

#include "platform/audio/recording_audio.h"

namespace stallora::account::testing {
namespace {

using platform::controls::busyIndicatorShown;

class SetupTest : public AccountTest {
protected:
    // Enters the screen and lets its fields appear.
    void open() {
        enter(kSetupScene);
        rt.advance(250);
    }
    // Types the address and password and taps save.
    void save(const std::string& email, const std::string& password) {
        typeInto("email", email);
        typeInto("password", password);
        tapOn("save");
    }
    // Waits until the chain the screen started has ended (the indicator is off again).
    void waitForChain() {
        ASSERT_TRUE(waitFor([&] { return !busyIndicatorShown() && http.pending() == 0; }));
    }
    SetupScene* screen() { return dynamic_cast<SetupScene*>(rt.scenes.current()); }
    bool shown(const std::string& id) {
        platform::Node* n = find(id);
        return n && n->isVisible;
    }
    int taps() const {
        auto played = rt.recordedAudio()->played();
        return int(std::count(played.begin(), played.end(), "sound/tapsound.mp3"));
    }
    void answerAlert() {
        ASSERT_EQ(platform::alert::answerAlert(1), "");
        rt.step(0);
    }
    // A start-up now logs in with the saved user id, syncs, and goes on to the main menu
    // without asking Facebook.
    void expectNextStartSkipsThePrompts() {
        enter(kLoginScene);
        ASSERT_TRUE(waitFor([&] { return countLines("authListener updateProfile") == 1; }));
        rt.advance(1010);
        EXPECT_EQ(scene(), "loadmainmenu");
        EXPECT_TRUE(platform::services::facebook().calls().empty());
    }
};

TEST_F(SetupTest, ANewPlayerSeesEmptyFieldsAndTheSaveButton) {
    // Enters without open(), whose 250 ms would already have passed the moment the fields appear.
    enter(kSetupScene);
    EXPECT_EQ(text("title"), "Cloud backup account ");
    EXPECT_EQ(text("loginState"), " - Login method: No login");
    EXPECT_EQ(text("emailLabel"), "Email:");
    EXPECT_EQ(text("passwordLabel"), "Password:");
    EXPECT_EQ(text("description"), "Please input the info above if no Facebook login ");
    EXPECT_FALSE(shown("fields"));
    rt.advance(200);
    EXPECT_FALSE(shown("fields"));
    // 200 + 16 = 216 ms, the first frame past the 201 ms delay.
    rt.advance(16);
    EXPECT_TRUE(shown("fields")) << "the fields come 201 ms after the screen";
    EXPECT_EQ(field("email")->text(), "");
    EXPECT_TRUE(field("email")->editable());
    EXPECT_TRUE(field("password")->isSecure());
    EXPECT_TRUE(shown("save"));
    EXPECT_EQ(button("save")->label(), "Save");
    EXPECT_EQ(field("email")->contentBounds().width(), 180);
    EXPECT_EQ(field("email")->contentBounds().height(), 30);
    EXPECT_EQ(button("save")->contentBounds().width(), 100);
    EXPECT_EQ(find("bonus"), nullptr) << "the bonus belongs to the Zarvik edition";
    auto* bg = dynamic_cast<platform::Image*>(find("bg_sub"));
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(dynamic_cast<platform::Rect*>(find("grey"))->fillColor, (platform::Color{161, 161, 161, 255}));
    EXPECT_EQ(button("close")->contentBounds().width(), 44);
}

TEST_F(SetupTest, AFacebookPlayerHasNothingToEnter) {
    game::Record s = game::newSettingsRecord();
    // The Facebook name alone decides this state; no address or password is stored. Both fields
    // then show a dash and the save button is hidden.
    s["fbusername"] = "lin.wai";
    saveSettings(s);
    open();
    EXPECT_EQ(text("loginState"), " - Login method: Created (Facebook)");
    EXPECT_FALSE(shown("save"));
    EXPECT_EQ(field("email")->shownText(), " - ");
    EXPECT_EQ(field("password")->shownText(), " - ");
    EXPECT_FALSE(field("email")->editable());
    EXPECT_FALSE(field("password")->editable());
}

TEST_F(SetupTest, ASavedAccountIsShownLockedWithThePasswordMasked) {
    game::Record s = game::newSettingsRecord();
    s["email"] = "cook@stall.com";
    s["password"] = "wok123";
    saveSettings(s);
    // The language must be on disk before the screen is entered, since the header text is made on
    // entry.
    ASSERT_TRUE(game::saveTable({{"lang", "zhtw"}}, game::kLanguageFile));
    open();
    EXPECT_EQ(text("loginState"), " - 登入方法: 已建立 (電郵)");
    EXPECT_EQ(field("email")->text(), "cook@stall.com");
    EXPECT_FALSE(field("email")->editable());
    tapOn("email");
    EXPECT_EQ(platform::controls::keyboardFocus(), nullptr) << "a locked field takes no keyboard";
    EXPECT_EQ(field("password")->text(), "wok123") << "read from the credential store";
    EXPECT_NE(field("password")->shownText(), "wok123");
    // One mask character for each of the six in "wok123". Characters are counted rather than
    // bytes, so the mask may be a multi-byte character.
    EXPECT_EQ(platform::controls::utf8Length(field("password")->shownText()), 6u);
    EXPECT_FALSE(field("password")->editable());
    EXPECT_FALSE(shown("save"));
    EXPECT_EQ(platform::dumpNode(rt.stage()).dump().find("wok123"), std::string::npos) << "not even in the dump";
    EXPECT_EQ(game::globals().textFontName, "Helvetica");
}

TEST_F(SetupTest, RefusedInputShowsItsAlertAndSendsNothing) {
    open();
    // Each attempt has one fault only, so the alert shows which check refused it. Here the address
    // is refused while "abcde", five characters, lies within 4 to 10.
    save("cook+1@stall.com", "abcde");
    EXPECT_EQ(frontAlert().title, "Error");
    EXPECT_EQ(frontAlert().message, "Emailinput error");
    EXPECT_EQ(frontAlert().buttons, std::vector<std::string>{"OK"});
    answerAlert();
    field("email")->setText("cook@stall.com");
    // Three characters, one below the minimum of 4, with an address that now passes.
    field("password")->setText("abc");
    tapOn("save");
    EXPECT_EQ(frontAlert().title, "Password input error");
    EXPECT_EQ(frontAlert().message, "Password (4 - 10)");
    answerAlert();
    // Address and password are both valid by now, which leaves the network as the only reason to
    // refuse.
    online = false;
    field("password")->setText("abcde");
    tapOn("save");
    EXPECT_EQ(frontAlert().message, "No network connection.");
    answerAlert();
    EXPECT_EQ(http.pending(), 0u);
    EXPECT_FALSE(busyIndicatorShown());
    EXPECT_EQ(settingsFile()["email"], "");
    // One sound for each of the three taps on save, refused or not.
    EXPECT_EQ(taps(), 3);
}

TEST_F(SetupTest, SignInOnANewPhoneRestoresTheServersProgress) {
    std::string userId = accountWith({.totalScore = 900, .points = 50, .highScore = 400, .flags = {"store_wok", "level3"}},
                                     "cook@stall.com", "wok123", "Server Chef");
    open();
    save("cook@stall.com", "wok123");
    EXPECT_TRUE(busyIndicatorShown());
    waitForChain();
    EXPECT_EQ(frontAlert().title, "");
    EXPECT_EQ(frontAlert().message, "OK");
    EXPECT_FALSE(shown("save")) << "hidden once the progress is restored";
    EXPECT_EQ(text("loginState"), " - Login method: No login") << "the header is worked out once";

    game::Record saved = settingsFile();
    EXPECT_EQ(saved["userId"], userId);
    EXPECT_EQ(saved["email"], "cook@stall.com");
    EXPECT_EQ(saved["password"], "wok123");
    EXPECT_EQ(rawSettingsFile()["password"], "") << "the password lives in the credential store";
    EXPECT_EQ(saved["loginBypass"], true);
    EXPECT_EQ(saved["totalScore"], 900);
    EXPECT_EQ(saved["point"], 50);
    EXPECT_EQ(saved["highScore"], 400);
    EXPECT_EQ(saved["username"], "Server Chef");
    EXPECT_EQ(storeFile()["wok"], true);
    EXPECT_EQ(storeFile()["level3"], true);
    EXPECT_EQ(serverField(userId, "totalScore"), "900") << "nothing is sent back";
    for (const auto& line : lines) EXPECT_EQ(line.find("wok123"), std::string::npos) << line;

    // From now on start-up logs in with the user id and goes to the main menu.
    answerAlert();
    expectNextStartSkipsThePrompts();
}

TEST_F(SetupTest, ARefusedRestoreClearsTheCredentialsAndTheNextVisitOffersThemAgain) {
    // The server has 999 and the phone 1000, so the phone is ahead by the smallest possible margin
    // and the restore is refused.
    std::string userId = accountWith({.totalScore = 999, .points = 5}, "cook@stall.com", "wok123");
    game::Record s = game::newSettingsRecord();
    s["totalScore"] = 1000;
    s["point"] = 77;
    saveSettings(s);
    open();
    save("cook@stall.com", "wok123");
    waitForChain();
    EXPECT_EQ(frontAlert().title, "Error");
    EXPECT_EQ(frontAlert().message,
              "Your current total score is higher then the backup, no restore will be processed");
    game::Record saved = settingsFile();
    EXPECT_EQ(saved["email"], "");
    EXPECT_EQ(saved["password"], "");
    EXPECT_EQ(saved["userId"], userId) << "the user id stays";
    EXPECT_EQ(saved["totalScore"], 1000);
    // Still the phone's own 77, not the server's 5: a refused restore must not copy part of the
    // progress.
    EXPECT_EQ(saved["point"], 77);
    EXPECT_EQ(saved["loginBypass"], false);
    answerAlert();

    // Leaving for another scene makes the next open() build the screen again from the saved
    // settings, instead of showing what it still holds.
    enter("blank");
    open();
    EXPECT_EQ(field("email")->text(), "");
    EXPECT_TRUE(field("email")->editable());
    EXPECT_EQ(field("password")->text(), "");
    EXPECT_TRUE(shown("save"));
}

// The usual road of a new player: play first, then sign up. The new account takes the phone's
// progress, is backed up with it, and later starts log in without asking.
TEST_F(SetupTest, ASignUpAfterPlayingTakesThePhonesProgress) {
    game::Record s = game::newSettingsRecord();
    s.update({{"totalScore", 1500}, {"point", 300}, {"highScore", 700}});
    saveSettings(s);
    game::Record store = game::newStoreRecord();
    store["wok"] = true;
    store["level3"] = true;
    ASSERT_TRUE(game::saveTable(store, game::kStoreFile));
    open();
    save("new.cook@stall.com", "wok123");
    waitForChain();
    EXPECT_EQ(frontAlert().title, "");
    EXPECT_EQ(frontAlert().message, "Account created: your progress is backed up");
    EXPECT_FALSE(shown("save"));

    game::Record saved = settingsFile();
    const std::string userId = game::recordText(saved, "userId");
    ASSERT_FALSE(userId.empty());
    EXPECT_EQ(saved["email"], "new.cook@stall.com");
    EXPECT_EQ(saved["password"], "wok123");
    EXPECT_EQ(saved["loginBypass"], true);
    EXPECT_EQ(saved["totalScore"], 1500);
    EXPECT_EQ(saved["point"], 300);
    EXPECT_EQ(saved["highScore"], 700);
    EXPECT_EQ(storeFile()["wok"], true);
    for (const auto& [field, value] : std::vector<std::pair<std::string, std::string>>{
             {"totalScore", "1500"}, {"points", "300"}, {"highScore", "700"}, {"store_wok", "1"}, {"level3", "1"},
             {"store_wok2", "0"}}) {
        EXPECT_EQ(serverField(userId, field), value) << field;
    }
    answerAlert();

    // The next start logs in with the user id, backs up again and goes to the main menu.
    expectNextStartSkipsThePrompts();
    EXPECT_EQ(settingsFile()["totalScore"], 1500);
}

// Five wrong passwords for an address make the service refuse the next sign-in for a while: the
// player reads its words and the wait, instead of a spinner followed by nothing.
TEST_F(SetupTest, ASignInRefusedForTooManyAttemptsShowsTheServicesText) {
    accountWith({.totalScore = 5}, "cook@stall.com", "wok123");
    open();
    const int allowed = service->config().throttle.accountAddressFailures.limit;  // the guesses of one address
    for (int i = 0; i <= allowed; ++i) {
        SCOPED_TRACE(i);
        field("email")->setText("cook@stall.com");
        field("password")->setText(i < allowed ? "wrong1" : "wok123");
        tapOn("save");
        waitForChain();
        ASSERT_EQ(alertCount(), 1u);
        EXPECT_EQ(frontAlert().title, "Error");
        if (i < allowed) {
            EXPECT_EQ(frontAlert().message, "Password input error");
        } else {
            EXPECT_EQ(frontAlert().message.rfind("too many attempts, try again in ", 0), 0u) << frontAlert().message;
            EXPECT_EQ(frontAlert().message.substr(frontAlert().message.size() - 2), " s") << frontAlert().message;
        }
        answerAlert();
    }
    EXPECT_EQ(settingsFile()["email"], "") << "nothing was signed in to";
    EXPECT_EQ(settingsFile()["userId"], "");
    EXPECT_TRUE(shown("save"));
}

// While a chain runs the indicator turns but the screen is not locked: the close button leaves,
// and the chain goes on; its late answers land in the records as they are then.
TEST_F(SetupTest, TheCloseButtonLeavesWhileASaveRunsAndTheSaveStillLands) {
    game::Record s = game::newSettingsRecord();
    s.update({{"totalScore", 800}, {"point", 90}});
    saveSettings(s);
    open();
    save("late.cook@stall.com", "wok123");
    EXPECT_TRUE(busyIndicatorShown());
    ASSERT_EQ(http.pending(), 1u);
    tapOn("save");
    EXPECT_EQ(http.pending(), 1u) << "a second save while the chain runs sends nothing";
    tapOn("close");
    rt.step(0);
    EXPECT_EQ(scene(), "loadmainmenu");
    EXPECT_FALSE(busyIndicatorShown());
    // Meanwhile another screen saves a purchase.
    game::Record store = game::loadStore();
    store["rice"] = true;
    ASSERT_TRUE(game::saveTable(store, game::kStoreFile));

    ASSERT_TRUE(waitIdle());
    rt.step(0);
    EXPECT_EQ(alertCount(), 0u) << "nothing is shown on a screen that is gone";
    game::Record saved = settingsFile();
    const std::string userId = game::recordText(saved, "userId");
    ASSERT_FALSE(userId.empty());
    EXPECT_EQ(saved["email"], "late.cook@stall.com");
    EXPECT_EQ(saved["loginBypass"], true);
    EXPECT_EQ(storeFile()["rice"], true) << "what the other screen saved stays";
    EXPECT_EQ(serverField(userId, "totalScore"), "800");
    EXPECT_EQ(serverField(userId, "store_rice"), "1");
}

TEST_F(SetupTest, AWrongPasswordForAKnownAddressIsRefused) {
    accountWith({.totalScore = 5}, "cook@stall.com", "wok123");
    open();
    save("cook@stall.com", "wrong1");
    waitForChain();
    EXPECT_EQ(frontAlert().title, "Error");
    // The same words are the title when the length check refuses a password on the phone. Here
    // they are the message under "Error", which tells the server's refusal apart.
    EXPECT_EQ(frontAlert().message, "Password input error");
    game::Record saved = settingsFile();
    EXPECT_EQ(saved["email"], "");
    EXPECT_EQ(saved["password"], "");
    // Unlike a refused restore, a wrong password leaves no user id behind, because the player
    // never got into the account.
    EXPECT_EQ(saved["userId"], "");
    EXPECT_TRUE(shown("save")) << "the player can try again";
}

TEST_F(SetupTest, ARegistrationWithoutAnswerKeepsNoAddress) {
    open();
    // Stopped after the screen is open and with online still true, so the input and network checks
    // pass and it is the request itself that fails.
    service->stop();
    save("cook@stall.com", "wok123");
    waitForChain();
    EXPECT_EQ(frontAlert().title, "");
    EXPECT_EQ(frontAlert().message, "Error");
    // The record in memory is checked as well as the file; an address left in memory could be
    // written by a later save.
    EXPECT_EQ(screen()->records().settings["email"], "") << "nothing was registered";
    EXPECT_EQ(settingsFile()["email"], "");
    service.reset();
}

TEST_F(SetupTest, TheKeyboardGoesWithTheReturnKeyOrABackgroundTap) {
    open();
    typeInto("email", "cook");
    EXPECT_EQ(platform::controls::keyboardFocus(), field("email"));
    rt.input.key("return", "down");
    EXPECT_EQ(platform::controls::keyboardFocus(), nullptr);
    typeInto("email", "@stall.com");
    // The return key took away the focus but not the text, so the second typing continues the
    // first.
    EXPECT_EQ(field("email")->text(), "cook@stall.com");
    rt.tap(0, 120);  // the street picture
    EXPECT_EQ(platform::controls::keyboardFocus(), nullptr);
}

TEST_F(SetupTest, CloseGoesToTheMainMenusLoadingScreen) {
    open();
    tapOn("close");
    // The scene changes with the next frame, not during the tap.
    rt.step(0);
    EXPECT_EQ(scene(), "loadmainmenu");
    EXPECT_EQ(countLines("Destory"), 1);
    EXPECT_EQ(taps(), 1);
}

// The same screen with the edition switched on, which adds the bonus button. The switch is set
// before a test enters the screen, because the button is made with it.
class ZarvikSetupTest : public SetupTest {
protected:
    void SetUp() override {
        SetupTest::SetUp();
        game::setZarvikEdition(true);
    }
    // Overwrites the settings with those of a phone that knows its user id and has the given
    // credits, without an address or password. That is enough to ask for the bonus.
    void savePhone(const std::string& userId, long long credits) {
        game::Record s = game::newSettingsRecord();
        s["userId"] = userId;
        s["point"] = credits;
        saveSettings(s);
    }
};

TEST_F(ZarvikSetupTest, TheBonusIsGrantedOnceAndASecondPhoneGetsItMarkedTaken) {
    std::string userId = accountWith({.points = 250});
    // Phone and server both start at 250, so after the grant both must read 250 + 10000 = 10250.
    savePhone(userId, 250);
    open();
    EXPECT_EQ(text("bonusTitle"), "Zarvik Apps Exclusive +10000 Credits");
    EXPECT_EQ(button("bonus")->label(), "Accept");
    EXPECT_EQ(button("bonus")->contentBounds().width(), 130);
    tapOn("bonus");
    EXPECT_TRUE(busyIndicatorShown());
    waitForChain();
    EXPECT_EQ(frontAlert().title, "");
    EXPECT_EQ(frontAlert().message, "OK");
    EXPECT_EQ(button("bonus")->label(), "Accepted");
    EXPECT_EQ(settingsFile()["point"], 10250);
    EXPECT_EQ(settingsFile()["bonus_10000"], true);
    EXPECT_EQ(serverField(userId, "points"), "10250");
    EXPECT_EQ(serverField(userId, "bonus_10000"), "1");
    EXPECT_EQ(countLines("Login..."), 1);
    answerAlert();

    // The same phone asks again: refused before anything is sent.
    tapOn("bonus");
    EXPECT_EQ(frontAlert().message, "You got 100000 Credits already");
    EXPECT_EQ(http.pending(), 0u);
    answerAlert();

    // Another phone of the same account.
    ::stallora::testing::TempFolder second;
    // The old screen is left before the documents folder changes, so that it does not go on
    // working with the second phone's files.
    enter("blank");
    useDocuments(second.path());
    // The new folder knows nothing of the bonus, so the button offers it again and the refusal has
    // to come from the server. The 40 credits differ from the first phone's 250, so a copied
    // balance would show.
    savePhone(userId, 40);
    open();
    EXPECT_EQ(button("bonus")->label(), "Accept");
    tapOn("bonus");
    waitForChain();
    EXPECT_EQ(frontAlert().title, "Error");
    EXPECT_EQ(frontAlert().message, "You got 100000 Credits already");
    EXPECT_EQ(button("bonus")->label(), "Accepted");
    EXPECT_EQ(settingsFile()["bonus_10000"], true);
    EXPECT_EQ(settingsFile()["point"], 40) << "no credits the second time";
    EXPECT_EQ(serverField(userId, "points"), "10250");
    answerAlert();
    // The folder "second" ends with this test, so the screen is left and the fixture's own folder
    // put back first.
    enter("blank");
    useDocuments(docs.path());
}

// Save and the bonus each start a chain; while one runs, neither sends anything more.
TEST_F(ZarvikSetupTest, WhileAChainRunsSaveAndTheBonusSendNothing) {
    const std::string userId = accountWith({.points = 250});
    const struct {
        const char* first;
        const char* second;
    } cases[] = {{"save", "save"}, {"bonus", "bonus"}, {"save", "bonus"}, {"bonus", "save"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.second);
        ::stallora::testing::TempFolder phone;
        enter("blank");
        useDocuments(phone.path());
        savePhone(userId, 250);
        open();
        field("email")->setText("zarvik.cook@stall.com");
        field("password")->setText("wok123");
        tapOn(c.first);
        ASSERT_TRUE(busyIndicatorShown());
        EXPECT_EQ(http.pending(), 1u);
        tapOn(c.second);
        EXPECT_EQ(http.pending(), 1u);
        waitForChain();
        EXPECT_EQ(alertCount(), 1u) << "one chain, one alert";
        answerAlert();
        enter("blank");
    }
    useDocuments(docs.path());
}

TEST_F(ZarvikSetupTest, TheBonusNeedsNetworkAndAUserId) {
    open();
    // The settings are those of a new player, with no user id, so the request stops before
    // anything is sent.
    tapOn("bonus");
    EXPECT_EQ(frontAlert().title, "Error");
    EXPECT_EQ(frontAlert().message, "No login");
    answerAlert();
    online = false;
    tapOn("bonus");
    // The user id is still missing, yet the alert names the network: the connection is checked
    // before the login.
    EXPECT_EQ(frontAlert().message, "No network connection.");
    answerAlert();
    EXPECT_EQ(http.pending(), 0u);
    EXPECT_FALSE(busyIndicatorShown());
}

TEST_F(ZarvikSetupTest, ARestoreThatBringsTheBonusShowsItAccepted) {
    std::string userId = accountWith({.totalScore = 10}, "cook@stall.com", "wok123");
    // The bonus is put on the server's account directly, before the phone signs in. The account
    // had no points, so the restore must bring exactly 10000.
    ASSERT_TRUE(server::awaitWrite([&](auto done) { service->store().grantBonus(userId, 10000, 0, done); }));
    open();
    save("cook@stall.com", "wok123");
    waitForChain();
    EXPECT_EQ(frontAlert().message, "OK");
    // The open screen changes its button after the restore, without being entered again and
    // without a tap on the bonus.
    EXPECT_EQ(button("bonus")->label(), "Accepted");
    EXPECT_EQ(settingsFile()["point"], 10000);
}

}  // namespace
}  // namespace stallora::account::testing

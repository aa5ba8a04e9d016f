// The service fails under the account screens (the start-up login, the account screen's save with
// its registration and restore, the Zarvik bonus, the leaderboard): stopped, slow beyond the time-out, answering
// garbage or bytes that are not HTTP, or closing mid-answer, at each step of the screen's chain,
// with the player staying or leaving the screen while a request is in flight. At every one the
// player meets no crash and no hang (the screen answers again within the client's time-out, its
// busy indicator gone), no failure shown as a success, saved records that are whole and keep what
// they held and what a later screen saved (read back from the real files), and nothing from a
// screen once it has been cleaned. The real screens and the real HTTP client, against a stand-in
// service on 127.0.0.1 that fails one step; the real local service when the player tries again.
#include "account/account_fixture.h"
#include "screen_faults.h"

namespace stallora::account::testing {
namespace {

using platform::controls::busyIndicatorShown;
using platform::services::facebook;
using reliability::Case;
using reliability::chainBound;
using reliability::Fault;
using reliability::FaultServer;
using reliability::Step;

// The stand-in's answers, with a leaderboard of two.
std::string standInAnswer(const std::string& target) {
    if (target.find("mode=leaderboards") != std::string::npos)
        return R"([{"username":"wok.master","value":1500},{"username":"lin","value":20}])";
    return level::testing::serviceAnswer(target);
}

class AccountFaultTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        client.setHttpClient(quick);
    }
    void TearDown() override {
        closeAlerts();
        enter("blank");
        client.setHttpClient(http);
        AccountTest::TearDown();
    }

    // A new phone for each case: the documents folder emptied, a new credential store, nothing held.
    void newPhone(const game::Record& settings) {
        closeAlerts();
        enter("blank");
        for (const auto& entry : std::filesystem::directory_iterator(docs.path())) std::filesystem::remove_all(entry.path());
        platform::storage::setCredentialStore(std::make_unique<platform::storage::MemoryCredentialStore>());
        game::forgetHeldRecords();
        saveSettings(settings);
        ASSERT_TRUE(game::saveTable(game::newStoreRecord(), game::kStoreFile));
        lines.clear();
    }
    // A phone with some progress: 5000 in total, 3000 credits, a high score of 700.
    static game::Record progress() {
        game::Record s = game::newSettingsRecord();
        s.update({{"totalScore", 5000}, {"point", 3000}, {"highScore", 700}, {"scores", {700, 0, 0, 0, 0, 0, 0, 0, 0, 0}}});
        return s;
    }
    void talkTo(FaultServer& faulty) {
        client.setHttpClient(quick);
        client.setBaseAddress(faulty.baseUrl());
    }
    void talkToTheService() {
        client.setHttpClient(http);
        client.setBaseAddress(baseUrl());
    }

    bool settle(const std::function<bool()>& done, platform::Millis bound) {
        return reliability::settle(rt, {&quick, &http}, done, bound);
    }
    bool idle() const { return quick.pending() == 0 && http.pending() == 0; }
    // Leaving while the request is in flight: nothing of the screen shows or leads anywhere.
    void leaveDuring(const Step& step, int requests) {
        reliability::leaveDuring(rt, quick, step, requests, [&] { enter("blank"); });
        EXPECT_EQ(scene(), "blank");
        EXPECT_EQ(alertCount(), 0u) << "nothing is shown for a screen that was left";
        EXPECT_FALSE(busyIndicatorShown());
    }
    void closeAlerts() {
        for (int i = 0; i < 10 && platform::alert::answerAlert(1).empty(); ++i) rt.step(0);
    }

    reliability::WatchedHttp quick;
};

TEST_F(AccountFaultTest, TheStartUpLoginLeavesOnceAndKeepsTheRecordsAtEveryStep) {
    struct Way {
        const char* name;
        bool facebook;
        std::vector<Step> chain;
    };
    const Step login{"login", "mode=login"}, profile{"profile", "mode=getProfile"}, backup{"backup", "mode=updateProfile"};
    const Way ways[] = {
        {"with the saved user id", false, {login, profile, backup}},
        {"through Facebook", true, {{"registration", "set_v3.php"}, login, profile, backup}},
    };
    for (const Way& way : ways) {
        for (const Case& c : reliability::casesOf(way.chain)) {
            SCOPED_TRACE(std::string(way.name) + ": " + c.what());
            game::Record settings = progress();
            if (!way.facebook) settings.update({{"userId", "u1"}, {"loginBypass", true}});
            newPhone(settings);
            FaultServer faulty(standInAnswer);
            faulty.inject(c.fault.part, c.kind);
            talkTo(faulty);
            quick.forget();
            // The fault server stands in for the whole chain: no token issuer is asked.
            facebook().setTokenIssuer("");
            facebook().reset();
            facebook().setForm(platform::services::FacebookForm::Scripted);

            enter(kLoginScene);
            if (way.facebook) {
                ASSERT_TRUE(facebook().loginPending());
                facebook().answerLogin(platform::services::LoginAnswer::Login, {"12345", "Fault Tester", "fault.tester"});
            }
            const int requests = int(way.chain.size());
            if (c.leaveAt) {
                leaveDuring(*c.leaveAt, requests);
                EXPECT_EQ(countLines("goTo loadmainmenu") + countLines("goTo setup"), 0);
            } else {
                ASSERT_TRUE(settle([&] { return scene() != kLoginScene; }, chainBound(requests) + LoginScene::kExitDelay))
                    << "the loading picture stays for ever";
                EXPECT_EQ(scene(), "loadmainmenu");
                ASSERT_TRUE(settle([&] { return idle(); }, chainBound(requests)));
                rt.advance(2000);
                EXPECT_EQ(countLines("goTo loadmainmenu"), 1) << "exactly one exit";
                EXPECT_EQ(alertCount(), 0u) << "the start-up shows nothing of the cloud";
            }

            // A refused or failed login still asks for the profile; a stopped service answers
            // nothing after. The server's copy is merged only once its profile has come.
            const bool registered = !way.facebook || !c.at("registration");
            const bool profileCame = c.at("none") || c.at("backup") || (c.at("login") && !c.stopped());
            reliability::expectWholeKeeping(c.leaveAt.has_value());
            game::Record saved = settingsFile();
            EXPECT_EQ(saved["totalScore"], profileCame ? 9000 : 5000);
            EXPECT_EQ(saved["point"], profileCame ? 700 : 3000) << "credits move only with the server's total";
            EXPECT_EQ(storeFile()["noodle"], profileCame);
            EXPECT_EQ(saved["userId"], way.facebook ? (registered ? "u9" : "") : "u1") << "a registered id is kept";
            if (way.facebook) {
                EXPECT_EQ(saved["fbusername"], "fault.tester");
            }
        }
    }
}

TEST_F(AccountFaultTest, TheAccountScreensSaveEndsUsableAndHonestAtEveryStep) {
    const std::vector<Step> chain = {{"registration", "set_v3.php"}, {"login", "mode=login"}, {"profile", "mode=getProfile"}};
    // The account the player tries again with, on the real service: further on than the phone.
    const std::string account = accountWith({.totalScore = 9500, .points = 800, .highScore = 950}, "cook@stall.com", "wok123");
    auto typeAndSave = [&] {
        rt.advance(250);  // the fields come
        typeInto("email", "cook@stall.com");
        typeInto("password", "wok123");
        tapOn("save");
    };
    for (const Case& c : reliability::casesOf(chain)) {
        SCOPED_TRACE(c.what());
        newPhone(progress());
        FaultServer faulty(standInAnswer);
        faulty.inject(c.fault.part, c.kind);
        talkTo(faulty);
        quick.forget();

        enter(kSetupScene);
        typeAndSave();
        ASSERT_TRUE(busyIndicatorShown());
        const bool restored = c.at("none") || (c.at("login") && !c.stopped());
        if (c.leaveAt) {
            leaveDuring(*c.leaveAt, int(chain.size()));
        } else {
            ASSERT_TRUE(settle([&] { return !busyIndicatorShown() && idle(); }, chainBound(int(chain.size()))))
                << "the busy indicator, which takes every touch, stays";
            // Only a restore says "OK"; a registration that got no answer says so; the rest ends
            // silently (the screen stays as it was, with its save button).
            platform::alert::OpenAlert shown = frontAlert();
            if (restored) {
                EXPECT_EQ(shown.message, "OK");
            } else if (c.at("registration") && c.kind != Fault::Garbage) {
                EXPECT_EQ(shown.title, "");
                EXPECT_EQ(shown.message, "Error");
            } else {
                EXPECT_EQ(alertCount(), 0u) << shown.title << ": " << shown.message;
            }
            EXPECT_LE(alertCount(), 1u);
        }

        reliability::expectWholeKeeping(c.leaveAt.has_value());
        game::Record saved = settingsFile();
        EXPECT_EQ(saved["userId"], c.at("registration") ? "" : "u9") << "a registered id is kept";
        EXPECT_EQ(saved["email"], restored ? "cook@stall.com" : "") << "an address stays only with its progress restored";
        EXPECT_EQ(saved["password"], restored ? "wok123" : "");
        EXPECT_EQ(rawSettingsFile()["password"], "");
        EXPECT_EQ(saved["loginBypass"], restored);
        EXPECT_EQ(saved["totalScore"], restored ? 9000 : 5000);
        EXPECT_EQ(saved["point"], restored ? 700 : 3000);
        EXPECT_EQ(storeFile()["noodle"], restored);
        if (c.leaveAt) continue;

        // The next visit offers the fields again unless the progress came; then the player tries
        // again with the service back, and the restore goes through.
        closeAlerts();
        enter("blank");
        enter(kSetupScene);
        rt.advance(250);
        ASSERT_NE(field("email"), nullptr);
        EXPECT_EQ(field("email")->editable(), !restored);
        EXPECT_EQ(find("save")->isVisible, !restored);
        if (restored) continue;
        EXPECT_EQ(field("email")->text(), "");
        talkToTheService();
        typeInto("email", "cook@stall.com");
        typeInto("password", "wok123");
        tapOn("save");
        ASSERT_TRUE(settle([&] { return !busyIndicatorShown() && idle(); }, 3 * 5000 + 1000));
        EXPECT_EQ(frontAlert().message, "OK");
        EXPECT_EQ(settingsFile()["userId"], account);
        EXPECT_EQ(settingsFile()["totalScore"], 9500);
        EXPECT_EQ(settingsFile()["email"], "cook@stall.com");
    }
}

TEST_F(AccountFaultTest, TheZarvikBonusIsGrantedOnlyWhenTheServiceSaysSo) {
    game::setZarvikEdition(true);
    const std::vector<Step> chain = {{"login", "mode=login"}, {"profile", "mode=getProfile"}, {"bonus", "mode=updateBonusProfile"}};
    for (const Case& c : reliability::casesOf(chain)) {
        SCOPED_TRACE(c.what());
        game::Record settings = progress();
        settings["userId"] = "u1";
        newPhone(settings);
        FaultServer faulty(standInAnswer);
        faulty.inject(c.fault.part, c.kind);
        talkTo(faulty);
        quick.forget();

        enter(kSetupScene);
        tapOn("bonus");
        ASSERT_TRUE(busyIndicatorShown());
        const bool granted = c.at("none") || (c.at("login") && !c.stopped());
        if (c.leaveAt) {
            leaveDuring(*c.leaveAt, int(chain.size()));
        } else {
            ASSERT_TRUE(settle([&] { return !busyIndicatorShown() && idle(); }, chainBound(int(chain.size()))));
            EXPECT_EQ(button("bonus")->label(), granted ? "Accepted" : "Accept");
            if (granted) {
                EXPECT_EQ(frontAlert().message, "OK");
            } else {
                EXPECT_EQ(alertCount(), 0u) << frontAlert().title << ": " << frontAlert().message;
            }
        }
        reliability::expectWholeKeeping(c.leaveAt.has_value());
        EXPECT_EQ(settingsFile()["point"], granted ? 13000 : 3000) << "the credits come only with the service's yes";
        EXPECT_EQ(settingsFile()["bonus_10000"], granted);
    }
}

TEST_F(AccountFaultTest, TheLeaderboardStaysEmptyAndUsableWhateverTheServiceDoes) {
    // On the real service, the board of the next visit.
    const std::string chef = accountWith({}, "", "", "Board Chef");
    ASSERT_TRUE(server::awaitWrite([&](auto done) { service->store().submitScore(kBoard, chef, "Board Chef", 980, 0, done); }));
    const Step fetch{"leaderboard", "mode=leaderboards"};
    auto rows = [&]() -> std::vector<std::string> {
        auto* list = dynamic_cast<platform::controls::ScrollList*>(find("board"));
        std::vector<std::string> out;
        for (std::size_t i = 0; list && i < list->numRows(); ++i) {
            platform::Group* row = list->rowGroup(i);
            auto* t = row ? dynamic_cast<platform::Text*>(row->find("row")) : nullptr;
            out.push_back(t ? t->text() : "<not drawn>");
        }
        return out;
    };
    for (const Case& c : reliability::casesOf({fetch})) {
        SCOPED_TRACE(c.what());
        game::Record settings = progress();
        settings["highScore"] = 900;
        newPhone(settings);
        FaultServer faulty(standInAnswer);
        faulty.inject(c.fault.part, c.kind);
        talkTo(faulty);
        quick.forget();

        enter(kLeaderboardScene);
        if (c.leaveAt) {
            leaveDuring(*c.leaveAt, 1);
        } else {
            ASSERT_TRUE(settle([&] { return idle(); }, chainBound(1)));
            rt.step(0);
            EXPECT_EQ(text("title"), "Leaderboard");
            EXPECT_EQ(text("highScore"), "Your High Score: 900");
            EXPECT_EQ(rows(), c.at("none") ? (std::vector<std::string>{"1. wok.master - 1500", "2. lin - 20"})
                                           : std::vector<std::string>{})
                << "a failed fetch leaves the list empty";
            EXPECT_EQ(alertCount(), 0u);
            tapOn("close");
            rt.step(0);
            EXPECT_EQ(scene(), "mainmenu");

            // The next visit fetches anew.
            talkToTheService();
            enter(kLeaderboardScene);
            ASSERT_TRUE(settle([&] { return idle() && !rows().empty(); }, 5000 + 1000));
            EXPECT_EQ(rows(), std::vector<std::string>{"1. Board Chef - 980"});
        }
        EXPECT_EQ(settingsFile()["highScore"], 900);
        reliability::expectWholeKeeping(c.leaveAt.has_value());
    }
}

}  // namespace
}  // namespace stallora::account::testing

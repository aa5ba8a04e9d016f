// The submission chain alone, over a scripted HTTP client: which calls go out in which order,
// what is saved, and what a chain that outlives its screen may write.
#include <gtest/gtest.h>

#include "game/records.h"
#include "platform/net/scripted_http_client.h"
#include "platform/storage/credential_store.h"
#include "platform/storage/documents.h"
#include "scenes/level/submission.h"
#include "storage/temp_folder.h"

namespace stallora::level {
namespace {

// No screen is involved: entryText and shown play its part, and reports collects each outcome the
// chain announces. Changing these members between two answers imitates a player who edits the name
// or leaves in the middle of a submission.
class SubmissionTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::storage::setDocumentsFolder(docs.path());
        platform::storage::setCredentialStore(std::make_unique<platform::storage::MemoryCredentialStore>());
        client.init("ak", "sk", {});
    }
    std::shared_ptr<Submission> start(game::Record settings, bool sendEmail = true) {
        // The argument is moved from here, so the save below reads records->settings. After it the
        // file and the record in memory agree, and the test holds the same record as the chain.
        records = std::make_shared<cloud::SyncRecords>(cloud::SyncRecords{std::move(settings), game::newStoreRecord()});
        game::saveTable(records->settings, game::kSettingsFile);
        auto s = std::make_shared<Submission>(
            client, records, SubmissionSetup{"ak", "sk", "board", sendEmail},
            [this]() -> std::optional<std::string> {
                // No value means that the screen is gone, which is different from an entry with
                // empty text.
                if (shown) return entryText;
                return std::nullopt;
            },
            [this](bool ok) { reports.push_back(ok); });
        s->start(entryText);
        return s;
    }
    // Answers a waiting request whose URL contains the given part; the poll then delivers the
    // answer, and the chain sends its next request within it. That is why lastUrl and lastBody
    // show the next step right after this call.
    void answer(const std::string& urlPart, const std::string& body) {
        ASSERT_TRUE(http.answer(urlPart, body)) << urlPart;
        http.poll();
    }
    // Needs at least one request sent, since back() on an empty list is undefined; a request
    // without a body gives an empty text.
    std::string lastBody() const { return http.sent().back().body.value_or(""); }
    std::string lastUrl() const { return http.sent().back().url; }
    game::Record file() const { return game::loadTable(game::kSettingsFile).value_or(game::Record()); }

    ::stallora::testing::TempFolder docs;
    platform::net::ScriptedHttpClient http;
    // Declared after http because it is built with a reference to it, and members are built in the
    // order of their declaration.
    cloud::CloudClient client{http, "http://127.0.0.1:8787/g"};
    std::shared_ptr<cloud::SyncRecords> records;
    std::string entryText = "Chef Kim";
    bool shown = true;
    std::vector<bool> reports;
};

game::Record settingsWith(const char* userId, long long highScore) {
    game::Record s = game::newSettingsRecord();
    s["userId"] = userId;
    s["highScore"] = highScore;
    s["email"] = "kim@example.test";
    s["fbusername"] = "kim.fb";
    return s;
}

TEST_F(SubmissionTest, RegistersThenLogsInWithTheNewIdThenSubmits) {
    struct Case {
        bool sendEmail;
        const char* emailParam;
    };
    // In the form encoding "@" becomes %40, "." becomes %2E and a space becomes "+". With
    // sendEmail off the parameter is still sent, but its value is empty, hence the "&" right after
    // "email=".
    for (Case c : {Case{true, "email=kim%40example%2Etest"}, {false, "email=&"}}) {
        reports.clear();
        auto s = start(settingsWith("", 420), c.sendEmail);
        // The client is shared by both rounds. The first round leaves 3 requests behind
        // (registration, login, leaderboard), so the second finds 1 + 3 = 4 after its
        // registration.
        ASSERT_EQ(http.sent().size(), 1u + (c.sendEmail ? 0 : 3));
        EXPECT_NE(lastUrl().find("set_v3.php"), std::string::npos);
        EXPECT_NE(lastBody().find("username=Chef+Kim"), std::string::npos) << lastBody();
        EXPECT_NE(lastBody().find(c.emailParam), std::string::npos) << lastBody();
        EXPECT_NE(lastBody().find("fbusername=kim%2Efb"), std::string::npos) << lastBody();

        answer("set_v3.php", "done::u77");
        // Saving the id before the login means that a failure further on does not lose the new
        // account.
        EXPECT_EQ(file()["userId"], "u77") << "the new id is saved at once";
        EXPECT_NE(lastUrl().find("mode=login"), std::string::npos);
        EXPECT_NE(lastBody().find("login=u77"), std::string::npos) << lastBody();

        answer("mode=login", R"({"auth_token":"t"})");
        EXPECT_NE(lastUrl().find("submitHighScore&leaderboardID=board"), std::string::npos);
        // The value sent is the record's highScore; the chain is given no score of a single level.
        EXPECT_NE(lastBody().find("value=420"), std::string::npos);
        EXPECT_EQ(file()["username"], "Chef Kim");

        answer("submitHighScore", "done");
        EXPECT_EQ(reports, std::vector<bool>{true});
        EXPECT_EQ(file()["submittedHighScore"], 420);
    }
}

TEST_F(SubmissionTest, EveryFailureReportsFalse) {
    struct Case {
        const char* what;
        const char* userId;
        std::vector<std::pair<std::string, std::string>> answers;  // url part, body ("!" fails it)
    };
    // The first three cases have no user id and end at the registration. The others have one and
    // start with the login. In the last case the login fails and the leaderboard request still
    // goes out: a failed login does not end the chain, and the outcome is reported from the
    // leaderboard's answer.
    const Case cases[] = {
        {"registration refused", "", {{"set_v3.php", "erro: the password does not match"}}},
        {"registration neither done nor erro", "", {{"set_v3.php", "maintenance"}}},
        {"registration request failed", "", {{"set_v3.php", "!"}}},
        {"leaderboard refused", "u1", {{"mode=login", "{}"}, {"submitHighScore", "erro"}}},
        {"leaderboard request failed", "u1", {{"mode=login", "!"}, {"submitHighScore", "!"}}},
    };
    for (const Case& c : cases) {
        reports.clear();
        auto s = start(settingsWith(c.userId, 10));
        for (const auto& [part, body] : c.answers) {
            if (body == "!") ASSERT_TRUE(http.fail(part, "connection refused")) << c.what;
            else ASSERT_TRUE(http.answer(part, body)) << c.what;
            http.poll();
        }
        // The whole list is compared, so a second report for the same failure would be caught too.
        EXPECT_EQ(reports, std::vector<bool>{false}) << c.what;
        EXPECT_EQ(file()["submittedHighScore"], 0) << c.what;
        EXPECT_EQ(http.waiting().size(), 0u) << c.what;
    }
}

TEST_F(SubmissionTest, EachLoginAnswerSubmitsOnce) {
    auto s = start(settingsWith("u1", 300));
    // A login the screen's sync sent earlier answers too: both reach this chain.
    client.login({{"type", "user"}, {"userId", "u1"}});
    // Each answer settles one of the two waiting logins, and each makes the chain send the score,
    // which gives 2 submissions. The same value goes out twice.
    answer("mode=login", "{}");
    answer("mode=login", "{}");
    std::size_t submits = 0;
    for (const auto& r : http.sent()) submits += r.url.find("submitHighScore") != std::string::npos;
    EXPECT_EQ(submits, 2u);
}

TEST_F(SubmissionTest, AChainOutlivingItsScreenKeepsTheLaterLevelsTotals) {
    auto s = start(settingsWith("u1", 300));
    answer("mode=login", "{}");
    // The player has left; a later level has saved its own totals meanwhile.
    shown = false;
    // The later totals are written after the login's answer, so the chain's record in memory is
    // older than the file. Saving that record whole would put the best back from 800 to 300 and
    // lose the 9999.
    game::Record later = file();
    later["totalScore"] = 9999;
    later["highScore"] = 800;
    game::saveTable(later, game::kSettingsFile);
    answer("submitHighScore", "done");
    game::Record saved = file();
    EXPECT_EQ(saved["totalScore"], 9999);
    EXPECT_EQ(saved["highScore"], 800);
    // It is 300 and not 800, so the later best still counts as unsubmitted.
    EXPECT_EQ(saved["submittedHighScore"], 300) << "what the leaderboard accepted";
    EXPECT_EQ(saved["username"], "Chef Kim");
}

TEST_F(SubmissionTest, TheNameIsTheEntrysTextWhenTheLoginAnswers) {
    auto s = start(settingsWith("u1", 5));
    // The edit comes after the start but before the login's answer. The leaderboard call must
    // carry the new text, so the name given to start() must not be kept for it.
    entryText = "Edited Meanwhile";
    answer("mode=login", "{}");
    EXPECT_NE(lastBody().find("username=Edited+Meanwhile"), std::string::npos) << lastBody();
}

}  // namespace
}  // namespace stallora::level

// The sync chain against a scripted server on 127.0.0.1, with the records saved to real files
// in a fresh documents folder.
#include "cloud/profile_sync.h"

#include "game/records.h"
#include "cloud_fixture.h"
#include "platform/storage/credential_store.h"
#include "platform/storage/documents.h"
#include "platform/storage/file_io.h"
#include "storage/temp_folder.h"

namespace stallora::cloud::test {
namespace {

using V = SyncVariant;
using Step = SyncStep;

// Runs whole sync chains through the real HTTP client: log in, fetch the profile, merge, save both
// files and send the backup. The server answers from strings that a test can change, and the tests
// poll the client until the end callback has put an entry in ends. A step callback reads both
// files back after each step, which shows the order in which they changed. The saved files have to
// exist before a chain starts, because that callback reads them without checking.
const char* kProfile =
    R"([{"totalScore":"500","points":"90","highScore":"300","fbusername":"fb.r","store_rice":"1","bonus_10000":"0"}])";

// The script looks up the answer strings when a request comes in, so a test can change them
// between cases without setting the script again. Both ends and snapshots keep growing until a
// test clears them.
struct SyncChainTest : CloudFixture {
    stallora::testing::TempFolder docs;
    std::string profileAnswer = kProfile;
    std::string loginAnswer = R"({"auth_token":"tok1"})";
    // The first six characters are skipped when the id is read, which leaves "u9".
    std::string registerAnswer = "done01u9";
    std::vector<SyncEnd> ends;

    // What the files held right after each step of the chain.
    struct Snapshot {
        Step step;
        Record settings, store;
    };
    std::vector<Snapshot> snapshots;

    // Each test gets an empty folder and a new credential store in memory, so neither saved
    // records nor passwords carry over from the test before.
    void SetUp() override {
        platform::storage::setDocumentsFolder(docs.path());
        platform::storage::setCredentialStore(std::make_unique<platform::storage::MemoryCredentialStore>());
        server.setScript([this](const RecordedRequest& r) {
            // This check has to come before the next one: the login's target also starts with
            // "/g/get.php?", and in the other order a login would be answered with the profile.
            if (r.target == "/g/get.php?mode=login") return Reply(200, loginAnswer);
            // rfind with position 0 can match only at the start of the string, which makes it a
            // prefix test.
            if (r.target.rfind("/g/get.php?", 0) == 0) return Reply(200, profileAnswer);
            if (r.target.rfind("/g/set_v4.php?", 0) == 0) return Reply(200, "done: stored");
            if (r.target == "/g/set_v3.php") return Reply(200, registerAnswer);
            return Reply(404, "unknown");
        });
    }

    // Writes both files and returns the same records for the chain to change in memory. The total
    // of 500 equals the one in kProfile, a tie, so a test that needs every variant to take the
    // server's credits lowers it first.
    std::shared_ptr<SyncRecords> savedRecords(const std::string& userId) {
        Record settings = game::loadSettings();
        settings.update({{"userId", userId}, {"totalScore", 500}, {"point", 40}, {"highScore", 100},
                         {"email", "a@b.c"}, {"password", "pw123"}});
        Record store = game::loadStore();
        store["wok"] = true;
        // Set outright, because an earlier case in the same test may have saved the rice as owned.
        // The phone has only the wok and the server only the rice, so a merged store shows both.
        store["rice"] = false;
        game::saveTable(settings, game::kSettingsFile);
        game::saveTable(store, game::kStoreFile);
        return std::make_shared<SyncRecords>(SyncRecords{settings, store});
    }

    SyncOptions options() {
        SyncOptions o{"ak", "sk", [this](SyncEnd e) { ends.push_back(e); }, [this](Step s) {
                          // Both results are dereferenced unchecked, so savedRecords has to have
                          // written the two files before a chain runs with these options.
                          snapshots.push_back({s, *game::loadTable(game::kSettingsFile), *game::loadTable(game::kStoreFile)});
                      }};
        return o;
    }

    // Any entry in ends satisfies this. A test that runs several chains has to clear ends first,
    // or the wait returns at once on the old entry.
    bool waitForEnd() { return stallora::test::pollUntil(http, [&] { return !ends.empty(); }); }

    // Leaves out the bodies; a test that needs one reads server.requests() itself.
    std::vector<std::string> targets() const {
        std::vector<std::string> out;
        for (const auto& r : server.requests()) out.push_back(r.method + " " + r.target);
        return out;
    }
};

// Follows one start-up sync from request to file. The totals tie at 500, so the server's 90
// credits replace the phone's 40, and its high score of 300 replaces 100. The rice comes from the
// server and the wok from the phone, and the backup sends both as 1.
TEST_F(SyncChainTest, StartUpLogsInFetchesMergesSavesAndBacksUp) {
    auto records = savedRecords("u1");
    // A null network check does not stop the chain; it starts as if the network were there.
    auto sync = syncProfile(V::StartUp, records, options(), nullptr, *client);
    ASSERT_TRUE(sync);
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(ends, std::vector<SyncEnd>{SyncEnd::BackupStored});

    auto seen = server.requests();
    // An ASSERT, since the lines below index three requests and must not run with fewer.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].method + " " + seen[0].target + " " + seen[0].body, "POST /g/get.php?mode=login login=u1");
    EXPECT_EQ(seen[1].target, "/g/get.php?auth_token=tok1&mode=getProfile&userId=u1");
    EXPECT_EQ(seen[2].method, "PUT");
    // Values are percent-encoded, the dot included: "fb.r" travels as "fb%2Er". The order of the
    // parameters counts as well, because the start of the target is compared as text.
    EXPECT_EQ(seen[2].target.rfind("/g/set_v4.php?auth_token=tok1&fbusername=fb%2Er&password=&email=a%40b%2Ec"
                                   "&highScore=300&points=90&totalScore=500&store_rice=1&store_noodle=0&store_spatula=0"
                                   "&store_wok=1&",
                                   0),
              0u)
        << seen[2].target;
    // Only the beginning and the end of the target are compared; the flags between them are left
    // open.
    const std::string tail = "&level13=0&mode=updateProfile";
    EXPECT_EQ(seen[2].target.substr(seen[2].target.size() - tail.size()), tail);
    for (const auto& r : seen) EXPECT_EQ(r.authorization, kAuth);

    // The records in memory and on disk hold the merge.
    EXPECT_EQ(records->settings["point"], 90);  // totals equal: the server's credits are taken
    EXPECT_EQ(records->store["rice"], true);
    Record onDisk = *game::loadTable(game::kStoreFile);
    EXPECT_EQ(onDisk["rice"], true);
    EXPECT_EQ(onDisk["wok"], true);
    EXPECT_EQ(game::loadSettings()["fbusername"], "fb.r");
    // Reads the file's bytes directly, because loadSettings gives back the password as well, as
    // the check below shows, and would hide whether the file holds it.
    auto rawSettings = platform::storage::readWholeFile(docs.path() / game::kSettingsFile);
    ASSERT_TRUE(rawSettings);
    EXPECT_EQ(Record::parse(*rawSettings)["password"], "");  // the file never holds it
    EXPECT_EQ(game::loadSettings()["password"], "pw123");

    EXPECT_EQ(lines, (std::vector<std::string>{"User is logged in: true", "----Start backup", "----restore success",
                                               "----backup success", "----updateProfile OK"}));
}

// Each snapshot is taken right after its step, so the flags show what was on disk at that point.
// For CookingResult the first row is SendBackup with false and false: the backup goes out while
// both files still hold the old values.
TEST_F(SyncChainTest, EachVariantSavesAndSendsInItsOrder) {
    // Per step: was the settings file already merged (credits 90), the purchases file (rice)?
    struct Seen {
        Step step;
        bool settingsMerged, storeMerged;
    };
    struct Case {
        V variant;
        long long localTotal;  // below the server's 500, so that every variant takes its credits
        std::vector<Seen> order;
    };
    const Case cases[] = {
        {V::StartUp, 400, {{Step::SaveSettings, true, false}, {Step::SaveStore, true, true}, {Step::SendBackup, true, true}}},
        {V::AfterSpending, 400,
         {{Step::SaveSettings, true, false}, {Step::SendBackup, true, false}, {Step::SaveStore, true, true}}},
        {V::CookingResult, 400,
         {{Step::SendBackup, false, false}, {Step::SaveSettings, true, false}, {Step::SaveStore, true, true}}},
        {V::SigningResult, 400,
         {{Step::SendBackup, false, false}, {Step::SaveSettings, true, false}, {Step::SaveStore, true, true}}},
        {V::ZarvikLevelSelect, 400,
         {{Step::SaveSettings, true, false}, {Step::SendBackup, true, false}, {Step::SaveStore, true, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.variant));
        ends.clear();
        snapshots.clear();
        server.clear();
        auto records = savedRecords("u1");
        // Only the record in memory is lowered; the file keeps 500. The chain merges the records
        // it is handed, so 400 is what counts.
        records->settings["totalScore"] = c.localTotal;
        auto sync = syncProfile(c.variant, records, options(), [] { return true; }, *client);
        ASSERT_TRUE(waitForEnd());
        EXPECT_EQ(ends, std::vector<SyncEnd>{SyncEnd::BackupStored});
        ASSERT_EQ(snapshots.size(), c.order.size());
        for (std::size_t i = 0; i < c.order.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(snapshots[i].step, c.order[i].step);
            // 90 is the server's number and 40 the phone's, so this one field tells whether the
            // settings file was written after the merge.
            EXPECT_EQ(snapshots[i].settings["point"] == 90, c.order[i].settingsMerged);
            EXPECT_EQ(snapshots[i].store["rice"] == true, c.order[i].storeMerged);
        }
        // A login, a profile and a backup for each case: the client is the same one throughout,
        // yet every sync logs in again.
        EXPECT_EQ(server.requests().size(), 3u);
    }
}

// Both chains share one set of records, and the handles returned are dropped, so a chain has to
// stay alive without its caller. Whichever merges second finds the total already at 500, which is
// no longer below the server's, and keeps the 90 credits the first one took.
TEST_F(SyncChainTest, TwoSyncsSideBySideBothRunToTheirBackup) {
    auto records = savedRecords("u1");
    records->settings["totalScore"] = 400;
    syncProfile(V::AfterSpending, records, options(), [] { return true; }, *client);
    syncProfile(V::AfterSpending, records, options(), [] { return true; }, *client);
    ASSERT_TRUE(stallora::test::pollUntil(http, [&] { return ends.size() == 2; }));
    EXPECT_EQ(ends, (std::vector<SyncEnd>{SyncEnd::BackupStored, SyncEnd::BackupStored}));
    EXPECT_EQ(server.requests().size(), 6u);
    EXPECT_EQ(records->settings["point"], 90);
    EXPECT_EQ(game::loadSettings()["point"], 90);
}

TEST_F(SyncChainTest, RegistrationAnswerSavesTheUserIdAndLogsIn) {
    auto records = savedRecords("");
    auto sync = std::make_shared<ProfileSync>(*client, V::StartUp, records, options());
    // The chain is not started with start() here. Its listener is put into the client before the
    // call, so the answer to the registration sets it going: it saves the new id, logs in with it
    // and runs on to the backup.
    client->init("ak", "sk", sync->listener());
    client->registerUser({{"displayName", "Rilva"}, {"email", "fb.r"}, {"fbusername", "fb.r"}});
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(ends, std::vector<SyncEnd>{SyncEnd::BackupStored});
    EXPECT_EQ(game::loadSettings()["userId"], "u9");
    auto t = targets();
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0], "POST /g/set_v3.php");
    EXPECT_EQ(server.requests()[1].body, "login=u9");
    EXPECT_EQ(t[2], "GET /g/get.php?auth_token=tok1&mode=getProfile&userId=u9");
    EXPECT_EQ(t[3].rfind("PUT /g/set_v4.php?", 0), 0u);
    EXPECT_TRUE(hasLine("The registerUser: done01u9"));
}

// Each row ends the chain at a different point. Without a user id nothing is sent. A refused login
// does not stop it: the profile is still asked for, with an empty token, and the chain ends on the
// profile's unusable number.
TEST_F(SyncChainTest, ChainStopsWithoutUserIdProfileOrRegistration) {
    struct Case {
        const char* label;
        std::string userId, login, profile, registration;
        bool registerFirst;
        SyncEnd end;
        std::vector<std::string> requests;
    };
    const std::string login = "POST /g/get.php?mode=login";
    const std::string profile = "GET /g/get.php?auth_token=tok1&mode=getProfile&userId=u1";
    const Case cases[] = {
        {"no user id", "", R"({"auth_token":"tok1"})", kProfile, "", false, SyncEnd::NoUserId, {}},
        {"empty profile", "u1", R"({"auth_token":"tok1"})", "[]", "", false, SyncEnd::NoProfile, {login, profile}},
        {"refused login, no numbers", "u1", R"({"errors":["no"]})", R"([{"totalScore":"x","points":"1","highScore":"1"}])",
         "", false, SyncEnd::NoProfile, {login, "GET /g/get.php?auth_token=&mode=getProfile&userId=u1"}},
        {"registration refused", "", "", kProfile, "erro: password", true, SyncEnd::RegistrationFailed,
         {"POST /g/set_v3.php"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto own = makeClient(server.baseUrl());  // a fresh session token for each case
        ends.clear();
        snapshots.clear();
        server.clear();
        loginAnswer = c.login;
        profileAnswer = c.profile;
        registerAnswer = c.registration;
        auto records = savedRecords(c.userId);
        // Kept as text, so that the comparison at the end covers every field of the file.
        const std::string settingsBefore = game::loadTable(game::kSettingsFile)->dump();
        auto sync = std::make_shared<ProfileSync>(*own, V::StartUp, records, options());
        if (c.registerFirst) {
            own->init("ak", "sk", sync->listener());
            own->registerUser({{"email", "a@b.c"}, {"password", "pw"}});
        } else {
            sync->start();
        }
        ASSERT_TRUE(waitForEnd());
        EXPECT_EQ(ends, std::vector<SyncEnd>{c.end});
        EXPECT_EQ(targets(), c.requests);
        EXPECT_TRUE(snapshots.empty());
        EXPECT_EQ(game::loadTable(game::kSettingsFile)->dump(), settingsBefore);  // nothing merged or saved
    }
}

TEST_F(SyncChainTest, WithoutNetworkNothingStarts) {
    auto records = savedRecords("u1");
    EXPECT_FALSE(syncProfile(V::CookingResult, records, options(), [] { return false; }, *client));
    // One poll gives a request that was queued by mistake the chance to show up before the checks.
    http.poll();
    EXPECT_EQ(http.pending(), 0u);
    EXPECT_TRUE(server.requests().empty());
}

// restoreProfile is handed the answer's text and does its saving before it returns, so there is
// nothing to wait for. A local total of 1000 against 999 is refused.
TEST_F(SyncChainTest, RestoreSavesTheServersCopyOrClearsTheCredentials) {
    auto records = savedRecords("u1");
    records->settings["totalScore"] = 1000;
    EXPECT_EQ(restoreProfile(*records, R"([{"totalScore":"999","points":"1","highScore":"1"}])"),
              RestoreOutcome::Refused);
    Record saved = game::loadSettings();
    EXPECT_EQ(saved["email"], "");
    EXPECT_EQ(saved["password"], "");
    EXPECT_EQ(saved["userId"], "u1");
    EXPECT_EQ(saved["totalScore"], 1000);  // the screen's own records, saved whole

    // The refusal blanked the credentials, so the records are built anew. Their total of 500
    // equals the server's, and a tie is restored.
    records = savedRecords("u1");
    EXPECT_EQ(restoreProfile(*records, kProfile), RestoreOutcome::Restored);
    saved = game::loadSettings();
    EXPECT_EQ(saved["point"], 90);
    EXPECT_EQ(saved["loginBypass"], true);
    EXPECT_EQ(game::loadStore()["rice"], true);
    EXPECT_EQ(restoreProfile(*records, "[]"), RestoreOutcome::NoProfile);
}

}  // namespace
}  // namespace stallora::cloud::test

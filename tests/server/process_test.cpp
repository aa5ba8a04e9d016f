// The stallora-cloud program itself: killed in the middle of backups it keeps every one it
// acknowledged; it stops cleanly on a signal; its commands explain themselves.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "child_process.h"
#include "cloud_fixture.h"
#include "game_peer.h"
#include "server/sql.h"
#include "server/store.h"

namespace stallora::server::testing {
namespace {

// Fixture that gives a test its own temporary folder, a database in the backend under test and a
// configuration file, so that the real program can be started on them. Tests pass configPath() and
// dbPath() to a child process, and where they need to look inside they open the same database
// themselves.
class CloudProgram : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp and keeps the test body from running, so no test meets a
        // null db.
        if (std::string why = missingTestBackend(); !why.empty()) GTEST_SKIP() << why;
        db = std::make_unique<TestDatabase>(dir.path());
        writeProgramConfig(configPath());
    }
    std::string configPath() const { return (dir.path() / "stallora.json").string(); }
    std::string dbPath() const { return db->url(); }
    // Declared before db so that it is destroyed after it: the database object goes while its
    // folder still exists.
    TempDir dir;
    std::unique_ptr<TestDatabase> db;
};

// The user id follows a six-character prefix in the registration answer. A body shorter than six
// characters makes substr throw std::out_of_range.
std::string userOf(const Answer& registration) { return registration.body.substr(6); }

TEST_F(CloudProgram, KilledDuringBackupsKeepsEveryAcknowledgedOne) {
    constexpr int kPlayers = 4;
    std::vector<std::string> users, tokens;
    // Atomics can be neither copied nor moved, so both vectors get their full size here and must
    // not grow. The phone threads write them while the main thread reads.
    std::vector<std::atomic<long long>> acknowledged(kPlayers), sent(kPlayers);
    {
        CloudProcess cloud(configPath(), dbPath());
        GamePeer setup(cloud.port(), kAccessKey, kSecretKey);
        for (int p = 0; p < kPlayers; ++p) {
            users.push_back(userOf(setup.registerUser({{"email", "p" + std::to_string(p) + "@stall.hk"}, {"password", "abcde"}})));
            tokens.push_back(setup.loginToken(users.back()));
            // Points start at 1, so -1 stands for no backup acknowledged yet.
            acknowledged[p] = -1;
        }
        std::atomic<int> total{0}, running{kPlayers};
        std::vector<std::thread> phones;
        for (int p = 0; p < kPlayers; ++p) {
            // The index p is captured by value because the loop changes it while the threads run.
            // The rest is captured by reference and outlives the threads, which are joined before
            // this block ends.
            phones.emplace_back([&, p] {
                GamePeer phone(cloud.port(), kAccessKey, kSecretKey);
                for (long long points = 1;; ++points) {
                    // Recorded before the request goes out. If the kill falls between the
                    // service's commit and its answer, the database holds a value that only sent
                    // knows: with 17 acknowledged and 18 in flight, either may be found after the
                    // restart.
                    sent[p] = points;
                    // The three numbers depend on one another, so a half-written record shows:
                    // points 7 must come back with high score 7 and total 70.
                    Answer a = phone.updateProfile(tokens[p], backupRecord("x", "y", points, points, points * 10, {"store_wok"}));
                    if (a.body.rfind("done", 0) != 0) break;  // the service is gone
                    acknowledged[p] = points;
                    ++total;
                }
                --running;
            });
        }
        // Kill only once every phone has had a backup acknowledged: on a busy machine one phone
        // may not get its first answer before the others have sent forty.
        auto everyPhoneAcknowledged = [&] {
            for (const auto& a : acknowledged)
                if (a < 1) return false;
            return true;
        };
        while (running > 0 && (total < 40 || !everyPhoneAcknowledged())) std::this_thread::yield();
        // SIGKILL cannot be caught, so no shutdown code gets to save anything. The kill must come
        // before the joins, because a phone leaves its loop only when an answer is not "done".
        EXPECT_EQ(cloud.signalAndWait(SIGKILL), -SIGKILL);
        for (auto& t : phones) t.join();
    }

    // A new process on the same database, with its own port, so the check needs a new peer and new
    // logins.
    CloudProcess restarted(configPath(), dbPath());
    GamePeer check(restarted.port(), kAccessKey, kSecretKey);
    for (int p = 0; p < kPlayers; ++p) {
        SCOPED_TRACE(p);
        // Stops the test if a phone never had a backup acknowledged, since the comparison below
        // would then prove nothing.
        ASSERT_GE(acknowledged[p], 1);
        // The answer is a JSON array whose first element is the profile. Its numbers are written
        // as strings, hence stoll here and to_string below.
        auto profile = nlohmann::json::parse(check.getProfile(check.loginToken(users[p]), users[p]).body)[0];
        long long points = std::stoll(profile["points"].get<std::string>());
        // The last acknowledged backup, or the one in flight at the kill; never older, never
        // a mixture of two.
        EXPECT_TRUE(points == acknowledged[p] || points == sent[p]) << points;
        EXPECT_EQ(profile["highScore"], std::to_string(points));
        EXPECT_EQ(profile["totalScore"], std::to_string(points * 10));
        EXPECT_EQ(profile["store_wok"], "1");
    }
    EXPECT_EQ(restarted.signalAndWait(SIGTERM), 0);
}

TEST_F(CloudProgram, StopsCleanlyOnSigintAndSigterm) {
    for (int signal : {SIGINT, SIGTERM}) {
        CloudProcess cloud(configPath(), dbPath());
        GamePeer peer(cloud.port(), kAccessKey, kSecretKey);
        EXPECT_EQ(peer.leaderboards("").status, 200);
        EXPECT_EQ(cloud.signalAndWait(signal), 0);
        // Read after the process has ended, so the request's log line and the stopping message
        // must both have been written out before the exit.
        std::string rest = cloud.restOfOutput();
        EXPECT_NE(rest.find("GET /g/get.php leaderboards 200"), std::string::npos) << rest;
        EXPECT_NE(rest.find("stallora-cloud: stopping"), std::string::npos) << rest;
    }
}

TEST_F(CloudProgram, EveryCommandHasHelp) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--help"}, "Usage: stallora-cloud [--config FILE]"},
        {{"discount", "--help"}, "Usage: stallora-cloud discount add"},
        {{"discount", "add", "--help"}, "PERCENT is the part of"},
        {{"discount", "list", "--help"}, "Lists every discount"},
        {{"discount", "remove", "--help"}, "Withdraws the discount"},
        {{"leaderboard", "show", "--help"}, "Prints the game's leaderboard"},
        {{"backup", "--help"}, "pg_dump --format=custom"},
        {{"--version"}, "stallora-cloud 1."},
    };
    for (const auto& [args, expected] : cases) {
        ProgramResult result = runProgram(args);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_NE(result.output.find(expected), std::string::npos) << result.output;
    }
}

TEST_F(CloudProgram, AdminCommandsWorkOnTheDatabaseFile) {
    // Takes the words by value because it appends to them. The options come after the command's
    // own words, and --db keeps the command on this test's database.
    auto run = [&](std::vector<std::string> args) {
        args.insert(args.end(), {"--config", configPath(), "--db", dbPath()});
        return runProgram(args);
    };
    // A temporary that opens the database and closes it at once. The commands refuse a database
    // that was never set up, so this has to come first.
    Store{dbPath()};  // the service has run on it once
    EXPECT_EQ(run({"discount", "add", "wok5", "20", "2026-06-01", "2026-06-30"}).exitCode, 0);
    ProgramResult list = run({"discount", "list"});
    EXPECT_NE(list.output.find("wok5"), std::string::npos) << list.output;
    // The end date is inclusive: given as 2026-06-30, the discount lasts until the final second of
    // that day.
    EXPECT_NE(list.output.find("2026-06-30 23:59:59"), std::string::npos);
    EXPECT_EQ(run({"discount", "remove", "wok5"}).exitCode, 0);
    // Nothing is left to withdraw, which gives 1; the malformed commands below give 2.
    EXPECT_EQ(run({"discount", "remove", "wok5"}).exitCode, 1);
    EXPECT_NE(run({"discount", "list"}).output.find("no discounts"), std::string::npos);
    EXPECT_NE(run({"leaderboard", "show"}).output.find("the leaderboard is empty"), std::string::npos);

    // Refusals name the problem and change nothing.
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"discount", "add", "wok5", "0", "2026-06-01", "2026-06-30"},
             {"discount", "add", "wok5", "100", "2026-06-01", "2026-06-30"},
             {"discount", "add", "wok5", "abc", "2026-06-01", "2026-06-30"},
             {"discount", "add", "wok5", "20", "2026-02-30", "2026-06-30"},
             {"discount", "add", "wok5", "20", "2026-07-01", "2026-06-30"},
             {"discount", "add", "wok5'; DROP TABLE discounts;--", "20", "2026-06-01", "2026-06-30"},
             {"discount", "add", "wok5", "20"},
             {"discount", "add", "wok55", "20", "2026-06-01", "2026-06-30"},  // the shop sells no such item
             {"discount", "frobnicate"},
             {"bake", "cake"},
             {"--port", "99999"},
         }) {
        ProgramResult result = run(bad);
        EXPECT_EQ(result.exitCode, 2) << bad[0] << " " << result.output;
        EXPECT_NE(result.output.find("stallora-cloud: "), std::string::npos);
    }
    // The valid discount was removed above, so a single refused command that had still written its
    // row would show up here.
    EXPECT_NE(run({"discount", "list"}).output.find("no discounts"), std::string::npos);
}

// A mistyped --db once made a new, empty database and reported "the leaderboard is empty".
TEST_F(CloudProgram, AdminCommandsRefuseADatabaseThatDoesNotExist) {
    // With PostgreSQL the database is there but no service has run on it; with SQLite the file
    // itself is missing.
    std::string missing = db->postgres() ? dbPath() : "sqlite:" + (dir.path() / "clod.db").string();
    for (const std::vector<std::string>& command : std::vector<std::vector<std::string>>{
             {"leaderboard", "show"}, {"discount", "list"}, {"accounts", "ban", "someone"}}) {
        std::vector<std::string> args = command;
        args.insert(args.end(), {"--config", configPath(), "--db", missing});
        ProgramResult result = runProgram(args);
        EXPECT_EQ(result.exitCode, 1) << result.output;
        EXPECT_NE(result.output.find("check --db"), std::string::npos) << result.output;
        EXPECT_EQ(result.output.find("the leaderboard is empty"), std::string::npos);
    }
    // The refusal must leave no trace: the PostgreSQL schema is still at version 0, and no SQLite
    // file has appeared.
    if (db->postgres()) {
        EXPECT_EQ(openBackend(dbPath())->connect()->schemaVersion(), 0);
    } else {
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "clod.db"));
    }
}

// A copy of the live database while the service answers backups: every backup acknowledged
// before the copy began is in it, and only the owner can read it.
TEST_F(CloudProgram, BackupCopiesALiveDatabase) {
    CloudProcess cloud(configPath(), dbPath());
    GamePeer peer(cloud.port(), kAccessKey, kSecretKey);
    std::vector<std::string> before;
    for (int i = 0; i < 5; ++i) {
        before.push_back(userOf(peer.registerUser({{"email", "cook" + std::to_string(i) + "@stall.hk"},
                                                   {"password", "Sesame99"}})));
    }
    std::atomic<bool> stop{false};
    std::string token = peer.loginToken(before[0]);
    // Keeps writing scores so that the copy is taken while the database changes. The remainder
    // keeps the score at 99999 or less.
    std::thread writer([&] {
        GamePeer busy(cloud.port(), kAccessKey, kSecretKey);
        for (int i = 1; !stop; ++i) busy.submitHighScore(token, kBoard, std::to_string(i % 100000), "cook");
    });
    std::string copy = (dir.path() / "copy.db").string();
    ProgramResult result = runProgram({"backup", copy, "--config", configPath(), "--db", dbPath()});
    // The writer is joined before any assertion or return can leave the test, because destroying a
    // joinable std::thread terminates the whole test program.
    stop = true;
    writer.join();
    // For PostgreSQL the command makes no copy. It fails and prints the pg_dump call to use, with
    // the requested path filled in.
    if (db->postgres()) {
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.output.find("pg_dump --format=custom --file=" + copy), std::string::npos) << result.output;
        EXPECT_FALSE(std::filesystem::exists(copy));
        return;
    }
    ASSERT_EQ(result.exitCode, 0) << result.output;
    struct stat info {};
    ASSERT_EQ(stat(copy.c_str(), &info), 0);
    // The mask drops the file type bits from st_mode and leaves only the permissions.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    Store copied("sqlite:" + copy);
    for (const std::string& userId : before) EXPECT_TRUE(copied.accountExists(userId)) << userId;
    // A second backup never overwrites a file.
    EXPECT_EQ(runProgram({"backup", copy, "--config", configPath(), "--db", dbPath()}).exitCode, 1);
}

TEST_F(CloudProgram, TheDataFolderItMakesIsTheOwnersAlone) {
    if (db->postgres()) GTEST_SKIP() << "no data folder with PostgreSQL";
    std::string data = (dir.path() / "data").string();
    // Set before the program starts, so that the child inherits it. The folder does not exist yet,
    // so the program has to make both levels itself.
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    {
        CloudProcess cloud(configPath(), "");
        EXPECT_EQ(cloud.signalAndWait(SIGTERM), 0);
    }
    // The variable belongs to the whole test process, so it is removed before later tests start
    // programs of their own.
    unsetenv("XDG_DATA_HOME");
    for (const std::string& made : {data, data + "/stallora"}) {
        EXPECT_EQ(std::filesystem::status(made).permissions(), std::filesystem::perms::owner_all) << made;
    }
    EXPECT_EQ(std::filesystem::status(data + "/stallora/cloud.db").permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(CloudProgram, TheDatabaseTheConfigurationNamesIsTheDefault) {
    if (db->postgres()) GTEST_SKIP() << "an SQLite file";
    std::string named = (dir.path() / "named.db").string();
    writeProgramConfig(configPath(), {{"database", named}});
    {
        CloudProcess cloud(configPath(), "");
        EXPECT_EQ(cloud.signalAndWait(SIGTERM), 0);
    }
    ProgramResult result = runProgram({"discount", "add", "wok5", "20", "2026-06-01", "2026-06-30", "--config", configPath()});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_TRUE(std::filesystem::exists(named));
    // Names the file explicitly, which shows that the discount added without --db went into the
    // configured database.
    result = runProgram({"discount", "list", "--config", configPath(), "--db", named});
    EXPECT_NE(result.output.find("wok5"), std::string::npos) << result.output;
}

// As root on the installed service's folder, an administrator's command leaves the files it
// makes to the service's user.
TEST_F(CloudProgram, RootWorksOnTheServicesDatabaseAsItsOwner) {
    if (db->postgres()) GTEST_SKIP() << "an SQLite file";
    if (geteuid() != 0) GTEST_SKIP() << "needs root";
    constexpr uid_t kServiceUser = 65534;  // nobody
    std::filesystem::path folder = dir.path() / "state";
    std::filesystem::create_directory(folder);
    // Other users get search permission only on the temporary folder. A process running as the
    // service's user needs that to reach the state folder below it.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all | std::filesystem::perms::others_exec);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    ASSERT_EQ(chown(folder.c_str(), kServiceUser, kServiceUser), 0);
    std::string file = (folder / "cloud.db").string();
    {
        CloudProcess cloud(configPath(), file);  // the service makes its database
        EXPECT_EQ(cloud.signalAndWait(SIGTERM), 0);
    }
    ProgramResult result = runProgram({"discount", "add", "wok5", "20", "2026-06-01", "2026-06-30", "--config", configPath(), "--db", file});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    // Goes through whatever is in the folder, so files that SQLite keeps beside the database are
    // checked as well.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        struct stat made {};
        ASSERT_EQ(stat(entry.path().c_str(), &made), 0);
        EXPECT_EQ(made.st_uid, kServiceUser) << entry.path();
    }
    // With an empty folder the loop above would pass without checking anything.
    EXPECT_TRUE(std::filesystem::exists(file));
}

TEST_F(CloudProgram, RefusesToStartWithoutKeys) {
    // Replaces the configuration from SetUp with one that has no keys. The temporary stream closes
    // at the end of the statement, so the text is on file before the program reads it.
    std::ofstream(configPath()) << R"({"cloud": {"url": "http://127.0.0.1:8787/g"}, "leaderboardId": "x"})";
    ProgramResult result = runProgram({"--config", configPath(), "--db", dbPath(), "--port", "0"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.output.find("no service keys"), std::string::npos) << result.output;
}

}  // namespace
}  // namespace stallora::server::testing

// The database itself: the schema is migrated once and kept, a newer one is refused, a refused
// write leaves no trace, and the one writer commits queued writes together, each failing one
// alone. Runs against SQLite and, with the PostgreSQL backend, against a schema of its own.
#include <sys/stat.h>

#include <filesystem>
#include <future>
#include <map>
#include <random>

#include "cloud_fixture.h"
#include "server/group_commit.h"
#include "server/schema.h"
#include "server/sql.h"
#include "server/sqlite_connection.h"
#include "server/wal_checkpointer.h"
#include "server/store.h"

namespace stallora::server::testing {
namespace {

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::string why = missingTestBackend(); !why.empty()) GTEST_SKIP() << why;
        db = std::make_unique<TestDatabase>(dir.path());
    }
    std::map<std::string, std::string> fieldsOf(Store& store, const std::string& userId) {
        auto profile = store.profile(userId);
        if (!profile) return {};
        return {profile->begin(), profile->end()};
    }
    TempDir dir;
    std::unique_ptr<TestDatabase> db;
};

bool create(Store& store, const NewAccount& account) {
    return awaitWrite([&](auto done) { store.createAccount(account, 1, done); });
}

bool update(Store& store, const std::string& userId, const ProfileUpdate& change) {
    return awaitWrite([&](auto done) { store.updateProfile(userId, change, 2, done); });
}

TEST_F(StoreTest, MigratesOnceAndKeepsTheData) {
    {
        Store store(db->url());
        ASSERT_TRUE(create(store, {"u1", std::string("a@b.hk"), std::nullopt, "cook", ""}));
        ProfileUpdate change;
        change.points = 42;
        change.flags = {{"store_wok", 1}, {"level13", 1}};
        ASSERT_TRUE(update(store, "u1", change));
    }
    Store reopened(db->url());  // migrating again must not touch the data
    auto fields = fieldsOf(reopened, "u1");
    EXPECT_EQ(fields["points"], "42");
    EXPECT_EQ(fields["store_wok"], "1");
    EXPECT_EQ(fields["level13"], "1");
    EXPECT_EQ(fields["store_wok2"], "0");
    auto connection = openBackend(db->url())->connect();
    EXPECT_EQ(connection->schemaVersion(), latestSchemaVersion());
    if (!db->postgres()) {
        EXPECT_EQ(connection->query("PRAGMA journal_mode").text(0, 0), "wal");
    }
}

// A thread's shared reads see the database as their first found it, and once they end, its
// next read sees every write since: an ended batch never leaves a thread reading the past.
TEST_F(StoreTest, SharedReadsSeeOneMomentAndTheNextReadSeesTheWritesSince) {
    Store store(db->url());
    ASSERT_TRUE(create(store, {"u1", std::string("a@b.hk"), std::nullopt, "cook", ""}));
    auto pointsAfter = [&](std::int64_t points) {
        ProfileUpdate change;
        change.points = points;
        EXPECT_TRUE(update(store, "u1", change));
    };
    pointsAfter(1);
    for (int batch = 0; batch < 2; ++batch) {
        SCOPED_TRACE(batch);
        store.beginSharedReads();
        EXPECT_EQ(fieldsOf(store, "u1")["points"], std::to_string(1 + 2 * batch));
        pointsAfter(2 + 2 * batch);  // lands while the batch reads
        // SQLite's batch goes on reading the moment it began; PostgreSQL's reads stand alone.
        EXPECT_EQ(fieldsOf(store, "u1")["points"], std::to_string(db->postgres() ? 2 + 2 * batch : 1 + 2 * batch));
        store.endSharedReads();
        EXPECT_EQ(fieldsOf(store, "u1")["points"], std::to_string(2 + 2 * batch));
        pointsAfter(3 + 2 * batch);
        EXPECT_EQ(fieldsOf(store, "u1")["points"], std::to_string(3 + 2 * batch));
    }
}

TEST_F(StoreTest, FlagsOfTheFirstSchemaSurviveTheMigration) {
    {
        auto connection = openBackend(db->url())->connect();
        migrate(*connection, 1);
        connection->script(
            "INSERT INTO accounts (user_id, email, created_ms, updated_ms) VALUES ('u1', 'a@b.hk', 1, 1);"
            "INSERT INTO profile_flags (user_id, name, value) VALUES "
            "('u1', 'store_rice', 1), ('u1', 'store_wok9', 1), ('u1', 'level3', 0), ('u1', 'level13', 1);");
    }
    Store store(db->url());
    auto fields = fieldsOf(store, "u1");
    EXPECT_EQ(fields["store_rice"], "1");
    EXPECT_EQ(fields["store_wok9"], "1");
    EXPECT_EQ(fields["level13"], "1");
    EXPECT_EQ(fields["level3"], "0");
    EXPECT_EQ(fields["store_noodle"], "0");
}

// Accounts made before addresses were folded: each is found by its folded address, and of two
// that fold to one the older keeps the address (the other still logs in by its user id).
TEST_F(StoreTest, AddressesOfEarlierAccountsAreFoldedAndTheOlderKeepsADuplicate) {
    {
        auto connection = openBackend(db->url())->connect();
        migrate(*connection, 3);
        connection->script(
            "INSERT INTO accounts (user_id, email, created_ms, updated_ms) VALUES ('old', 'Case@Mail.com', 1, 1);"
            "INSERT INTO accounts (user_id, email, created_ms, updated_ms) VALUES ('new', ' case@mail.com', 2, 2);"
            "INSERT INTO accounts (user_id, email, created_ms, updated_ms) VALUES ('fb', 'Rilva.Fan', 3, 3);"
            "INSERT INTO accounts (user_id, email, created_ms, updated_ms) VALUES ('anon', NULL, 4, 4);");
    }
    Store store(db->url());
    ASSERT_TRUE(store.findByEmail("CASE@mail.com"));
    EXPECT_EQ(store.findByEmail("CASE@mail.com")->userId, "old");
    EXPECT_EQ(store.findByEmail("rilva.fan")->userId, "fb");
    EXPECT_TRUE(store.accountExists("new"));
    EXPECT_TRUE(store.accountExists("anon"));
    EXPECT_FALSE(create(store, {"u2", std::string("CASE@MAIL.COM"), std::nullopt, "", ""})) << "the folded address is taken";
}

TEST_F(StoreTest, RefusesADatabaseFromANewerProgram) {
    { Store store(db->url()); }
    {
        auto connection = openBackend(db->url())->connect();
        connection->setSchemaVersion(99);
    }
    EXPECT_THROW(Store{db->url()}, SqlError);
}

TEST_F(StoreTest, TakenAddressAndUnknownAccountWriteNothing) {
    Store store(db->url());
    ASSERT_TRUE(create(store, {"u1", std::string("a@b.hk"), std::nullopt, "", ""}));
    std::string before = databaseSnapshot(db->url());
    EXPECT_FALSE(create(store, {"u2", std::string("a@b.hk"), std::nullopt, "", ""}));
    ProfileUpdate change;
    change.points = 5;
    change.flags = {{"store_wok", 1}};
    EXPECT_FALSE(update(store, "nobody", change));
    EXPECT_FALSE(awaitWrite([&](auto done) { store.grantBonus("nobody", 10000, 3, done); }));
    EXPECT_EQ(databaseSnapshot(db->url()), before);
}

TEST_F(StoreTest, RegistrationsOfATakenAddressAmongOthersInOneBatchAreRefusedAlone) {
    Store store(db->url());
    ASSERT_TRUE(create(store, {"first", std::string("taken@b.hk"), std::nullopt, "", ""}));
    // Sent together, they queue behind one another's commits and land in shared batches; every
    // other one asks for the taken address.
    constexpr int kAccounts = 40;
    std::vector<std::promise<bool>> created(kAccounts);
    for (int i = 0; i < kAccounts; ++i) {
        std::string email = i % 2 ? "taken@b.hk" : "new" + std::to_string(i) + "@b.hk";
        store.createAccount({"u" + std::to_string(i), email, std::nullopt, "", ""}, 1,
                            [&, i](std::exception_ptr error, bool made) {
                                if (error) {
                                    created[i].set_exception(error);
                                } else {
                                    created[i].set_value(made);
                                }
                            });
    }
    for (int i = 0; i < kAccounts; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(created[i].get_future().get(), i % 2 == 0);
    }
    GroupCommit::Stats stats = store.writerStats();
    EXPECT_LT(stats.batches, stats.writes) << "the registrations never shared a batch";
    auto count = openBackend(db->url())->connect()->query("SELECT COUNT(*) FROM accounts");
    EXPECT_EQ(count.integer(0, 0), 1 + kAccounts / 2);
}

TEST_F(StoreTest, TwoReplicasWritingTheSameRowsAtOnceNeverDeadlock) {
    // Two stores are two replicas' writers; their batches overlap in the accounts, throttle
    // counts and leaderboard they touch, in every order.
    Store a(db->url()), b(db->url());
    constexpr int kAccounts = 6, kWrites = 600;
    for (int i = 0; i < kAccounts; ++i) ASSERT_TRUE(create(a, {"u" + std::to_string(i), std::nullopt, std::nullopt, "", ""}));
    std::mt19937 random(19);
    // A few rounds, each sent at once and then awaited.
    for (int round = 0; round < 3; ++round) {
        std::vector<std::promise<bool>> landed(kWrites);
        auto report = [&](int i) {
            return [&landed, i](std::exception_ptr error, bool) {
                if (error) {
                    landed[i].set_exception(error);
                } else {
                    landed[i].set_value(true);
                }
            };
        };
        for (int i = 0; i < kWrites; ++i) {
            Store& store = i % 2 ? b : a;
            std::string user = "u" + std::to_string(random() % kAccounts);
            std::int64_t now = 10 + round * kWrites + i;
            switch (random() % 4) {
                case 0: {
                    ProfileUpdate change;
                    change.points = i;
                    store.updateProfile(user, change, now, report(i));
                    break;
                }
                case 1: store.submitScore(kBoard, user, "cook", i, now, report(i)); break;
                case 2: store.countAttempt(ThrottleScope::AddressFailures, "10.0.0." + std::to_string(random() % 3), 60'000, now, report(i)); break;
                default: store.createSession("t" + std::to_string(now), user, 1'000'000, now, report(i)); break;
            }
        }
        for (int i = 0; i < kWrites; ++i) EXPECT_TRUE(landed[i].get_future().get()) << i;
    }
    EXPECT_EQ(a.writerStats().retried + b.writerStats().retried, 0u) << "batches of the two deadlocked";
    EXPECT_EQ(a.writerStats().failed + b.writerStats().failed, 0u);
    EXPECT_GT(a.leaderboardVersion(kBoard), 0);
}

TEST_F(StoreTest, EndedSessionsAndLongPastCountsAreTidiedAway) {
    Store store(db->url());
    ASSERT_TRUE(create(store, {"u1", std::nullopt, std::nullopt, "", ""}));
    constexpr std::int64_t kDay = 24 * 60 * 60'000;
    ASSERT_TRUE(awaitWrite([&](auto done) { store.createSession("ended", "u1", 1000, 1, done); }));
    ASSERT_TRUE(awaitWrite([&](auto done) { store.createSession("running", "u1", 3 * kDay, 2, done); }));
    ASSERT_TRUE(awaitWrite([&](auto done) { store.countAttempt(ThrottleScope::AddressFailures, "10.0.0.1", 60'000, 3, done); }));
    ASSERT_TRUE(awaitWrite([&](auto done) { store.countAttempt(ThrottleScope::AddressFailures, "10.0.0.2", 60'000, kDay + 5, done); }));
    // Two days on, the next login tidies up what nobody reads any more.
    ASSERT_TRUE(awaitWrite([&](auto done) { store.createSession("new", "u1", 4 * kDay, 2 * kDay, done); }));
    auto check = openBackend(db->url())->connect();
    SqlRows sessions = check->query("SELECT token_hash FROM sessions ORDER BY token_hash");
    ASSERT_EQ(sessions.size(), 2u);
    EXPECT_EQ(sessions.text(0, 0), "new");
    EXPECT_EQ(sessions.text(1, 0), "running");
    SqlRows counts = check->query("SELECT key FROM throttles");
    ASSERT_EQ(counts.size(), 1u);
    EXPECT_EQ(counts.text(0, 0), "10.0.0.2");  // its window started less than a day ago
}

TEST_F(StoreTest, QueuedWritesLandInOneCommitAndAFailingOneRollsBackAlone) {
    auto backend = openBackend(db->url());
    backend->connect()->script("CREATE TABLE notes (id BIGINT PRIMARY KEY, text TEXT NOT NULL)");
    GroupCommit writer([&] { return backend->connect(); });

    // The first write holds the writer while the next three queue up behind it.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> first, holding;
    writer.submit([&holding, released](SqlConnection&) {
        holding.set_value();
        released.wait();
    }, [&](std::exception_ptr) { first.set_value(); });
    holding.get_future().wait();
    auto insert = [](std::int64_t id, const std::string& text) {
        return [id, text](SqlConnection& c) { c.query("INSERT INTO notes (id, text) VALUES ($1, $2)", {id, text}); };
    };
    std::vector<std::promise<std::exception_ptr>> outcomes(3);
    // What another connection sees when each write reports: it must already be committed.
    std::vector<std::size_t> seenAtReport(3);
    auto reader = backend->connect();
    auto report = [&](int i) {
        return [&, i](std::exception_ptr error) {
            seenAtReport[i] = reader->query("SELECT id FROM notes").size();
            outcomes[i].set_value(error);
        };
    };
    writer.submit(insert(1, "kept"), report(0));
    // Writes a row, then fails: that row must go, and only it.
    writer.submit([](SqlConnection& c) {
        c.query("INSERT INTO notes (id, text) VALUES (2, 'half')");
        c.query("INSERT INTO notes (id, text) VALUES (1, 'duplicate')");
    }, report(1));
    writer.submit(insert(3, "kept too"), report(2));
    release.set_value();
    first.get_future().wait();

    EXPECT_FALSE(outcomes[0].get_future().get());
    std::exception_ptr failure = outcomes[1].get_future().get();
    ASSERT_TRUE(failure);
    EXPECT_THROW(std::rethrow_exception(failure), SqlError);
    EXPECT_FALSE(outcomes[2].get_future().get());

    SqlRows rows = reader->query("SELECT id FROM notes ORDER BY id");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows.integer(0, 0), 1);
    EXPECT_EQ(rows.integer(1, 0), 3);
    EXPECT_EQ(seenAtReport, (std::vector<std::size_t>{2, 2, 2}));
    GroupCommit::Stats stats = writer.stats();
    EXPECT_EQ(stats.batches, 2u);  // the holding write's, then one for the three
    EXPECT_EQ(stats.writes, 3u);
    EXPECT_EQ(stats.failed, 1u);
}

TEST_F(StoreTest, TheLogIsCheckpointedBesideTheWriterAndStaysBounded) {
    if (db->postgres()) GTEST_SKIP() << "PostgreSQL checkpoints itself";
    std::string path = (dir.path() / "notes.db").string();
    SqliteBackend backend(path);
    backend.connect()->script("CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT NOT NULL)");
    GroupCommit writer([&] { return backend.connect(); });
    // 100 commits of about 100 pages each, one after another: 10,000 frames, 41 MB, were the
    // log never folded back or never started again.
    const std::string page(4000, 'x');
    for (int commit = 0; commit < 100; ++commit) {
        std::promise<void> landed;
        writer.submit([&, commit](SqlConnection& c) {
            for (int row = 0; row < 100; ++row) {
                c.query("INSERT INTO notes (id, text) VALUES ($1, $2)", {std::int64_t{commit * 100 + row}, page});
            }
        }, [&](std::exception_ptr error) {
            EXPECT_FALSE(error);
            landed.set_value();
        });
        landed.get_future().wait();
    }
    EXPECT_GE(backend.checkpointer().checkpoints(), 1);
    EXPECT_LT(std::filesystem::file_size(path + "-wal"), (WalCheckpointer::kFramesBeforeWriterCheckpoints + 300u) * 4120);
    EXPECT_EQ(backend.connect()->query("SELECT COUNT(*) FROM notes").integer(0, 0), 10000);
}

TEST_F(StoreTest, TheDatabaseFilesAreTheOwnersAlone) {
    if (db->postgres()) GTEST_SKIP() << "PostgreSQL keeps its own files";
    std::string path = (dir.path() / "cloud.db").string();
    {
        Store store(db->url());
        ASSERT_TRUE(create(store, {"u1", std::string("a@b.hk"), std::nullopt, "", ""}));
        for (const std::string& file : {path, path + "-wal", path + "-shm"}) {
            struct stat info {};
            ASSERT_EQ(stat(file.c_str(), &info), 0) << file;
            EXPECT_EQ(info.st_mode & 0777, 0600u) << file;
        }
    }
    // A file an older program left readable to all is narrowed when opened.
    chmod(path.c_str(), 0644);
    Store again(db->url());
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

}  // namespace
}  // namespace stallora::server::testing

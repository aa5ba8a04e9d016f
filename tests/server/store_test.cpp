// The database file itself: the schema is migrated once and kept, a newer file is refused, and
// a refused write leaves no trace.
#include <sqlite3.h>

#include "cloud_fixture.h"
#include "server/database.h"
#include "server/schema.h"
#include "server/store.h"

namespace stallora::server::testing {
namespace {

TEST(StoreFile, MigratesOnceAndKeepsTheData) {
    TempDir dir;
    auto path = (dir.path() / "cloud.db").string();
    {
        Store store(path);
        ASSERT_TRUE(store.createAccount({"u1", std::string("a@b.hk"), std::nullopt, "cook", ""}, 1));
        ProfileUpdate update;
        update.points = 42;
        update.flags = {{"store_wok", 1}};
        ASSERT_TRUE(store.updateProfile("u1", update, 2));
    }
    Store reopened(path);  // migrating again must not touch the data
    auto profile = reopened.profile("u1");
    ASSERT_TRUE(profile);
    std::map<std::string, std::string> fields(profile->begin(), profile->end());
    EXPECT_EQ(fields["points"], "42");
    EXPECT_EQ(fields["store_wok"], "1");
    Database db(path);
    EXPECT_EQ(schemaVersion(db), 1);
    Statement& mode = db.statement("PRAGMA journal_mode");
    ASSERT_TRUE(mode.step());
    EXPECT_EQ(mode.columnText(0), "wal");
}

TEST(StoreFile, RefusesAFileFromANewerProgram) {
    TempDir dir;
    auto path = (dir.path() / "cloud.db").string();
    { Store store(path); }
    { Database db(path); db.exec("PRAGMA user_version = 99"); }
    EXPECT_THROW(Store{path}, DatabaseError);
}

TEST(StoreFile, TakenAddressAndUnknownAccountWriteNothing) {
    TempDir dir;
    auto path = dir.path() / "cloud.db";
    Store store(path.string());
    ASSERT_TRUE(store.createAccount({"u1", std::string("a@b.hk"), std::nullopt, "", ""}, 1));
    std::string before = databaseSnapshot(path);
    EXPECT_FALSE(store.createAccount({"u2", std::string("a@b.hk"), std::nullopt, "", ""}, 2));
    ProfileUpdate update;
    update.points = 5;
    update.flags = {{"store_wok", 1}};
    EXPECT_FALSE(store.updateProfile("nobody", update, 3));
    EXPECT_FALSE(store.grantBonus("nobody", 10000, 3));
    EXPECT_EQ(databaseSnapshot(path), before);
}

TEST(StoreFile, AFailedStatementRollsTheWholeRequestBack) {
    TempDir dir;
    auto path = dir.path() / "cloud.db";
    Store store(path.string());
    ASSERT_TRUE(store.createAccount({"u1", std::nullopt, std::nullopt, "", ""}, 1));
    std::string before = databaseSnapshot(path);
    ProfileUpdate update;
    update.points = 5;
    // The second flag breaks the table's CHECK after the numbers and the first flag are written.
    update.flags = {{"store_wok", 1}, {"store_rice", 7}};
    EXPECT_THROW(store.updateProfile("u1", update, 2), DatabaseError);
    EXPECT_EQ(databaseSnapshot(path), before);
    // And the connection is fit for the next request.
    update.flags = {{"store_wok", 1}};
    EXPECT_TRUE(store.updateProfile("u1", update, 3));
}

}  // namespace
}  // namespace stallora::server::testing

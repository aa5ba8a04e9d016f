// The account password lives in the settings record in memory and in the credential store on
// disk, never in "gameSettings.json".
#include <gmock/gmock.h>

#include "common/console_catcher.h"
#include "game/recorded_records.h"
#include "game/records_fixture.h"

namespace stallora::game {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Follows one password through save, load and clear, checking it in three places: the raw file,
// the credential store and the records the loaders return.
TEST_F(RecordsTest, SavedPasswordGoesToTheStoreAndTheFileHoldsEmptyText) {
    Record settings = loadSettings();
    settings["email"] = "cook@example.org";
    settings["password"] = "wok-master";
    ASSERT_TRUE(saveTable(settings, kSettingsFile));

    // fileRecord parses the file without the loaders, so it shows the "" on disk, while
    // loadSettings and loadTable below give the stored password back.
    EXPECT_EQ(fileRecord(kSettingsFile)["password"], "");
    // The whole text is searched as well, since a check of the one key would miss a password
    // written anywhere else in the file.
    EXPECT_THAT(fileText(kSettingsFile), Not(HasSubstr("wok-master")));
    EXPECT_EQ(storedPassword(), "wok-master");
    EXPECT_EQ(settings["password"], "wok-master") << "the caller's record is not changed";
    EXPECT_EQ(recordText(loadSettings(), "password"), "wok-master");
    EXPECT_EQ(recordText(*loadTable(kSettingsFile), "password"), "wok-master");

    // Clearing the password (a refused restore) clears it from the store too.
    settings["password"] = "";
    ASSERT_TRUE(saveTable(settings, kSettingsFile));
    // storedPassword returns an optional, so this asks for no entry at all; an entry holding ""
    // would fail.
    EXPECT_FALSE(storedPassword());
    EXPECT_EQ(recordText(loadSettings(), "password"), "");
}

TEST_F(RecordsTest, PasswordInAnOldFileMovesToTheStoreOnFirstLoad) {
    // Starting from a complete new record leaves the password as the only reason for the load to
    // save, so the one write counted below is the move itself.
    Record file = newSettingsRecord();
    file["email"] = "cook@example.org";
    file["password"] = "noodle42";
    file["point"] = 300;
    // writeFile goes around saveTable, which would have put "" in the file instead of the
    // password.
    writeFile(kSettingsFile, file.dump());

    // Counting starts after the test's own writeFile, so only the loader's writes count. The
    // reference follows the fixture's counter, so the last check of 1 would notice a write by the
    // second load.
    int& writes = countWrites();
    stallora::testing::ConsoleCatcher console;
    Record settings = loadSettings();
    EXPECT_THAT(console.text(), Not(HasSubstr("noodle42")));
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(recordText(settings, "password"), "noodle42") << "the account screen still offers it";
    EXPECT_EQ(storedPassword(), "noodle42");
    EXPECT_EQ(fileRecord(kSettingsFile)["password"], "");
    EXPECT_EQ(recordInt(fileRecord(kSettingsFile), "point"), 300);

    // Later loads take it from the store and write nothing.
    EXPECT_EQ(recordText(loadSettings(), "password"), "noodle42");
    EXPECT_EQ(writes, 1);
}

TEST_F(RecordsTest, PasswordInAFileNeedingRepairMovesWithTheRepairSave) {
    // Besides the password only totalScore is present, so this load has keys to fill in and a
    // password to move; saving separately for each would count 2.
    writeFile(kSettingsFile, R"({"password": "rice99", "totalScore": 5})");
    int& writes = countWrites();
    Record settings = loadSettings();
    EXPECT_EQ(writes, 1) << "one save completes the file and moves the password";
    EXPECT_EQ(recordText(settings, "password"), "rice99");
    EXPECT_EQ(storedPassword(), "rice99");
    EXPECT_EQ(fileRecord(kSettingsFile)["password"], "");
}

TEST_F(RecordsTest, ARefusingStoreNeverLosesAPasswordTheFileAlreadyHeld) {
    // Set before the load, so that the move out of the file is what gets refused.
    credentials_->failing = true;
    writeFile(kSettingsFile, Record({{"submittedHighScore", 0}, {"fbusername", ""}, {"needBackup", true},
                                     {"password", "crab-7"}})
                                 .dump());
    stallora::testing::ConsoleCatcher console;
    Record settings = loadSettings();
    EXPECT_THAT(console.text(), HasSubstr("credential store"));
    EXPECT_THAT(console.text(), Not(HasSubstr("crab-7")));
    EXPECT_EQ(recordText(settings, "password"), "crab-7");
    // The file keeps the password because the store did not take it; emptying it here would
    // destroy the only saved copy.
    EXPECT_EQ(fileRecord(kSettingsFile)["password"], "crab-7");

    // A new password is never put in the file, even when the store refuses it.
    settings["password"] = "lobster-8";
    // The save reports success although the store refuses the password; lobster-8 then remains
    // only in the caller's record.
    EXPECT_TRUE(saveTable(settings, kSettingsFile));
    EXPECT_THAT(console.text(), Not(HasSubstr("lobster-8")));
    EXPECT_EQ(fileRecord(kSettingsFile)["password"], "");

    // Once the store works again the next load moves nothing and reads "" from it.
    credentials_->failing = false;
    EXPECT_EQ(recordText(loadSettings(), "password"), "");
}

TEST_F(RecordsTest, SavingAnUnchangedPasswordLeavesTheStoreAlone) {
    Record settings = loadSettings();
    settings["password"] = "same-one";
    ASSERT_TRUE(saveTable(settings, kSettingsFile));
    // A store that would refuse any write is not asked to write the same password again.
    credentials_->failing = true;
    stallora::testing::ConsoleCatcher console;
    // Another key changes, so the save has something new to write while the password stays equal
    // to the stored one.
    settings["point"] = 10;
    ASSERT_TRUE(saveTable(settings, kSettingsFile));
    // A refused write is reported on the console, as the refused move in the test above shows, so
    // silence means none was tried.
    EXPECT_EQ(console.text(), "");
    EXPECT_EQ(fileRecord(kSettingsFile)["password"], "");
    EXPECT_EQ(recordText(loadSettings(), "password"), "same-one");
}

// Both folders share the one store installed by SetUp and only the documents folder changes, so a
// stored password must be tied to its folder.
TEST_F(RecordsTest, EachDocumentsFolderHasItsOwnPassword) {
    Record settings = loadSettings();
    settings["password"] = "first";
    ASSERT_TRUE(saveTable(settings, kSettingsFile));

    stallora::testing::TempFolder other;
    platform::storage::setDocumentsFolder(other.path());
    EXPECT_EQ(recordText(loadSettings(), "password"), "");
    platform::storage::setDocumentsFolder(docs_.path());
    EXPECT_EQ(recordText(loadSettings(), "password"), "first");
}

// A recording of a session carries the documents folder it starts from, but never a password
// that a settings file still holds (one the credential store refused, or an old file's).
TEST(RecordableDocument, ASessionsRecordingNeverCarriesTheAccountPassword) {
    const std::string clean = R"({"email":"cook@example.org","password":"","point":300})";
    // An empty carried means the document is left out of the recording. Parsing normally keeps the
    // last of two equal keys, so a file with "wok-master" first and "" last would look empty while
    // its bytes still held the password; the duplicate cases cover both orders.
    struct Case {
        const char* what;
        std::string file;
        std::string bytes;
        std::optional<std::string> carried;
    } cases[] = {
        {"settings without a password: the very bytes", kSettingsFile, clean, clean},
        {"settings spaced otherwise: the very bytes", kSettingsFile, "{ \"point\": 3 }\n", "{ \"point\": 3 }\n"},
        {"settings with a password: emptied", kSettingsFile,
         R"({"email":"cook@example.org","password":"wok-master","point":300})", clean},
        {"a password that is not text: emptied", kSettingsFile, R"({"password":12345})", R"({"password":""})"},
        {"damaged settings: left out", kSettingsFile, R"({"password":"wok-master", "po)", std::nullopt},
        {"settings that are no object: left out", kSettingsFile, R"(["wok-master"])", std::nullopt},
        {"two passwords, the first one set: both emptied", kSettingsFile,
         R"({"password":"wok-master","point":300,"password":""})", R"({"password":"","point":300})"},
        {"two passwords, the last one set: emptied", kSettingsFile, R"({"password":"","password":"wok-master"})",
         R"({"password":""})"},
        {"a value no record holds beside a password: read, and emptied", kSettingsFile,
         R"({"password":"wok-master","x":1e400})", R"({"password":"","x":1.7976931348623157e+308})"},
        {"a value no record holds, no password: the very bytes", kSettingsFile, R"({"x":1e400})",
         R"({"x":1e400})"},
        {"a damaged settings file kept aside: left out", "gameSettings.json.damaged",
         R"({"password":"wok-master", "po)", std::nullopt},
        {"another file kept aside: left out", "storeSettings.json.damaged", R"({"wok":tr)", std::nullopt},
        {"another record: as it is", kStoreFile, R"({"password":"not ours","wok2":true})",
         R"({"password":"not ours","wok2":true})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Comparing exact text shows when a document is rewritten: 1e400 comes back as the largest
        // double only if a password had to be emptied, and otherwise stays as written.
        EXPECT_EQ(recordableDocument(c.file, c.bytes), c.carried);
    }
}

}  // namespace
}  // namespace stallora::game

// The five saved records on real files: new files, the repair of older settings files, damaged
// files, interrupted saves and the typed reads.
#include <gmock/gmock.h>

#include "common/console_catcher.h"
#include "game/records_fixture.h"
#include "platform/render/assets.h"

namespace stallora::game {
namespace {

using platform::storage::WriteStep;

// The documents folder starts empty, so each loader has to create its file. Checking both the
// returned record and the parsed file shows that the two agree from the first launch.
TEST_F(RecordsTest, FirstLaunchWritesNewFilesOfEveryLoader) {
    Record settings = loadSettings();
    Record expected = {
        {"totalScore", 0}, {"highScore", 0}, {"submittedHighScore", 0}, {"point", 0},
        {"soundOn", true}, {"musicOn", true}, {"needBackup", false}, {"username", ""},
        {"userId", ""}, {"fbusername", ""}, {"email", ""}, {"password", ""}, {"showAds", true},
        {"loginBypass", false}, {"bonus_10000", false},
        {"scores", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    EXPECT_EQ(fileRecord(kSettingsFile), expected);
    EXPECT_EQ(settings, expected);

    Record store = loadStore();
    Record onDisk = fileRecord(kStoreFile);
    // The total pins the whole key set, so a key added or dropped outside the sampled names below
    // still fails here.
    EXPECT_EQ(onDisk.size(), 37u);
    for (const char* key : {"knife2", "wok", "wok2", "wok9", "spatula", "spatula3", "spatula10", "rice",
                            "noodle", "rice_clam", "noodle_lobster", "level3", "level7", "level13"}) {
        // Indexing a missing key of this non-const record inserts null, which is not equal to
        // false, so a missing key fails as surely as a true one.
        EXPECT_EQ(onDisk[key], false) << key;
    }
    // Asked with contains because indexing would insert the key and spoil the comparison with the
    // returned record below.
    EXPECT_FALSE(onDisk.contains("level6"));
    EXPECT_EQ(store, onDisk);

    EXPECT_EQ(loadLanguage(), Record({{"lang", "en"}}));
    EXPECT_EQ(fileRecord(kLanguageFile), Record({{"lang", "en"}}));
    EXPECT_EQ(loadLevelPage(), Record({{"currentPage", 1}}));
    EXPECT_EQ(fileRecord(kLevelPageFile), Record({{"currentPage", 1}}));
}

TEST_F(RecordsTest, ZarvikEditionNewLanguageRecordHasNoLang) {
    setZarvikEdition(true);
    EXPECT_EQ(loadLanguage(), Record::object());
    EXPECT_EQ(fileText(kLanguageFile), "{}");
    // A saved choice is read as it is.
    ASSERT_TRUE(saveTable({{"lang", "zhcn"}}, kLanguageFile));
    EXPECT_EQ(recordText(loadLanguage(), "lang"), "zhcn");
}

// Loading the language record has a side effect: it sets the asset language. The empty record
// follows "en", so its "" proves that the loader resets the language instead of leaving the last
// one. The path-like value must also end as "", not be passed on as a folder name.
TEST_F(RecordsTest, TheLanguageReadChoosesThePicturesWithWords) {
    struct Case {
        Record file;
        const char* pictures;  // the asset language after the read
    } cases[] = {{{{"lang", "zhtw"}}, "zhtw"}, {{{"lang", "zhcn"}}, "zhcn"}, {{{"lang", "en"}}, "en"},
                 {Record::object(), ""}, {{{"lang", "../../etc"}}, ""}};
    for (const Case& c : cases) {
        ASSERT_TRUE(saveTable(c.file, kLanguageFile));
        loadLanguage();
        EXPECT_EQ(platform::assetLanguage(), c.pictures) << c.file.dump();
    }
    // The asset language is global and the fixture's TearDown does not reset it, so it is cleared
    // here for the tests that follow.
    platform::setAssetLanguage("");
}

TEST_F(RecordsTest, LoadersReadTheFileAfreshEachTime) {
    Record first = loadSettings();
    first["point"] = 250;
    ASSERT_TRUE(saveTable(first, kSettingsFile));
    EXPECT_EQ(recordInt(loadSettings(), "point"), 250);
    EXPECT_EQ(recordInt(first, "point"), 250);
}

TEST_F(RecordsTest, OlderSettingsFileIsCompletedWithOneSave) {
    // One save completes the file, however many of the three keys it lacked (the loader used to
    // save once per key: three synced writes for the oldest files).
    struct Case { const char* name; Record file; int saves; };
    // Each value differs from what the repair would add (0, "" and true), so a repair that
    // overwrote a key already present would show.
    const Record complete = {{"submittedHighScore", 40}, {"fbusername", "ann"}, {"needBackup", false}};
    const Case cases[] = {
        {"lacks all three", Record::object(), 1},
        {"lacks needBackup", {{"submittedHighScore", 40}, {"fbusername", "ann"}}, 1},
        {"lacks fbusername", {{"submittedHighScore", 40}, {"needBackup", false}}, 1},
        {"complete", complete, 0},
    };
    for (const auto& c : cases) {
        Record file = c.file;
        file["totalScore"] = 900;
        file["point"] = 12;
        writeFile(kSettingsFile, file.dump());
        // Counting starts after the set-up write, so only saves made by the loader are counted.
        int& writes = countWrites();

        Record settings = loadSettings();
        EXPECT_EQ(writes, c.saves) << c.name;
        for (const auto& [key, value] : complete.items()) {
            // A key the case's file had keeps its value; a missing one gets the repair value.
            // "lacks needBackup" thus expects 40, "ann" and true. That true differs from the false
            // of a brand-new file.
            Record wanted = c.file.contains(key) ? c.file[key] : Record(key == "submittedHighScore" ? Record(0)
                                                                 : key == "fbusername"         ? Record("")
                                                                                               : Record(true));
            EXPECT_EQ(settings[key], wanted) << c.name << " " << key;
            EXPECT_EQ(fileRecord(kSettingsFile)[key], wanted) << c.name << " " << key;
        }
        EXPECT_EQ(recordInt(settings, "totalScore"), 900) << c.name;
        // Only those three keys are ever added.
        EXPECT_FALSE(fileRecord(kSettingsFile).contains("scores")) << c.name;
        EXPECT_FALSE(fileRecord(kSettingsFile).contains("soundOn")) << c.name;
        platform::storage::setWriteFailureHook(nullptr);
    }
}

// An incomplete store, level page or language file is returned as it stands, since only the
// settings loader fills in missing keys.
TEST_F(RecordsTest, OtherRecordsAreNeverRepaired) {
    writeFile(kStoreFile, R"({"wok": true})");
    writeFile(kLevelPageFile, "{}");
    writeFile(kLanguageFile, "{}");
    int& writes = countWrites();
    EXPECT_EQ(loadStore(), Record({{"wok", true}}));
    EXPECT_EQ(loadLevelPage(), Record::object());
    EXPECT_EQ(loadLanguage(), Record::object());
    EXPECT_EQ(writes, 0);
    // Compares the text, not the parsed record, so even a rewrite that changed only the spacing
    // would be caught.
    EXPECT_EQ(fileText(kStoreFile), R"({"wok": true})");
}

// One file name and the raw bytes put in it. The pointers are kept until the test runs, so they
// must point to literals or constants, not to temporary strings.
struct DamagedCase {
    const char* file;
    const char* content;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DamagedCase; without it a failure would print the struct's raw bytes.
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.file << " holding " << c.content; }

// Uses WithParamInterface, not TestWithParam, because RecordsTest already derives from
// ::testing::Test and a second Test base would be ambiguous.
class DamagedFileTest : public RecordsTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedFileTest, BecomesTheRecordOfANewFileSavedAtOnce) {
    const auto& c = GetParam();
    writeFile(c.file, c.content);
    // Caught from here on, so the text checked at the end comes from the load and the reads after
    // it.
    stallora::testing::ConsoleCatcher console;
    Record loaded = loadByName(c.file);
    EXPECT_EQ(loaded, newByName(c.file));
    // Parsed straight from disk: going through a loader again could hide a replacement that was
    // returned but not saved.
    EXPECT_EQ(fileRecord(c.file), newByName(c.file));
    EXPECT_THAT(console.text(), ::testing::HasSubstr(c.file));
}

// Files that were read and are not a JSON object. (A wrongly typed value no longer spoils a
// whole file: see the repair table in hostile_records_test.cpp.)
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFileTest,
    ::testing::Values(
        DamagedCase{kSettingsFile, ""}, DamagedCase{kSettingsFile, R"({"totalScore": 10, "poi)"},
        DamagedCase{kSettingsFile, "not json at all"}, DamagedCase{kSettingsFile, "[1, 2]"},
        DamagedCase{kSettingsFile, "42"}, DamagedCase{kSettingsFile, "{\"a\": 1} trailing"},
        DamagedCase{kStoreFile, "{\"rice\": tr"}, DamagedCase{kStoreFile, "null"},
        DamagedCase{kLanguageFile, "\"en\""}, DamagedCase{kLevelPageFile, "{"}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so the name is cut at its
        // first dot. The index keeps names unique when a file has several cases: gameSettings.json
        // at index 0 becomes gameSettings_0.
        std::string file = info.param.file;
        return file.substr(0, file.find('.')) + "_" + std::to_string(info.index);
    });

TEST_F(RecordsTest, WholeNumbersWrittenAsDecimalsAndShortScoreListsAreAccepted) {
    writeFile(kSettingsFile,
              R"({"submittedHighScore": 0, "fbusername": "", "needBackup": true, "totalScore": 12.0,
                  "scores": [300, 200.0], "futureKey": {"kept": true}})");
    Record settings = loadSettings();
    // The type is checked on its own because JSON numbers compare by value: 12.0 equals 12, so an
    // equality check alone would pass without the conversion.
    EXPECT_TRUE(settings["totalScore"].is_number_integer());
    EXPECT_EQ(recordInt(settings, "totalScore"), 12);
    // The two scores given stay in front, 200.0 becoming 200, and eight zeros fill the list up to
    // ten.
    EXPECT_EQ(settings["scores"], Record({300, 200, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(settings["futureKey"], Record({{"kept", true}}));

    writeFile(kLevelPageFile, R"({"currentPage": 3.0})");
    EXPECT_EQ(loadLevelPage()["currentPage"], 3);
}

TEST_F(RecordsTest, InterruptedSaveLeavesTheOldContent) {
    Record settings = loadSettings();
    settings["point"] = 100;
    ASSERT_TRUE(saveTable(settings, kSettingsFile));
    const std::string before = fileText(kSettingsFile);

    settings["point"] = 999;
    // The hook lets every earlier step through and refuses only the rename, the moment the new
    // content would replace the old file.
    platform::storage::setWriteFailureHook([](WriteStep step) { return step != WriteStep::Rename; });
    EXPECT_FALSE(saveTable(settings, kSettingsFile));
    // Removed before the load below, so that reading runs under normal conditions.
    platform::storage::setWriteFailureHook(nullptr);

    EXPECT_EQ(fileText(kSettingsFile), before);
    EXPECT_EQ(recordInt(loadSettings(), "point"), 100);
}

TEST_F(RecordsTest, TablesRoundTripAndRefuseUnsafeNames) {
    // A missing file gives an empty optional; unlike the loaders, loadTable makes no new record in
    // its place.
    EXPECT_FALSE(loadTable(kAlertFile));
    ASSERT_TRUE(saveTable(newAlertRecord(), kAlertFile));
    EXPECT_EQ(loadTable(kAlertFile), Record({{"isDialogShow", false}}));
    ASSERT_TRUE(saveTable({{"isDialogShow", true}}, kAlertFile));
    EXPECT_EQ(loadTable(kAlertFile), Record({{"isDialogShow", true}}));

    // Valid JSON of the wrong kind, whereas the next content is cut off in the middle of a value;
    // both must give no record.
    writeFile(kAlertFile, "[true]");
    EXPECT_FALSE(loadTable(kAlertFile)) << "a record is always an object";
    writeFile(kAlertFile, "{\"isDialogShow\": tr");
    EXPECT_FALSE(loadTable(kAlertFile));

    // A name must be a plain file name inside the documents folder: climbing out, a subfolder, an
    // empty name and the parent itself are refused for saving and for loading.
    for (const char* bad : {"../escape.json", "sub/x.json", "", ".."}) {
        EXPECT_FALSE(saveTable({{"a", 1}}, bad)) << bad;
        EXPECT_FALSE(loadTable(bad)) << bad;
    }
    // This is where "../escape.json" would have landed, so a save that returned false but still
    // wrote would be noticed.
    EXPECT_FALSE(std::filesystem::exists(docs_.path().parent_path() / "escape.json"));
}

TEST_F(RecordsTest, SaveNeverThrowsOnTextThatIsNotUtf8) {
    Record settings = loadSettings();
    // The byte 0xff cannot occur in UTF-8, and the JSON library's default dump throws on it, so
    // saving has to handle such text itself.
    settings["username"] = std::string("Ril\xff" "va");
    EXPECT_TRUE(saveTable(settings, kSettingsFile));
    // Only the part before the bad byte is compared; what that byte turns into is left open.
    EXPECT_EQ(recordText(loadSettings(), "username").substr(0, 3), "Ril");
}

TEST(RecordValues, MissingOrWrongTypedKeysReadAsFalseEmptyOrZero) {
    // One value of each kind. 8.0 is whole and reads as the integer 8, while 8.5 is not rounded or
    // cut but reads as 0, like a wrong type.
    const Record r = {{"flag", true}, {"n", 7}, {"d", 8.0}, {"half", 8.5}, {"t", "txt"}, {"list", {1}}};
    EXPECT_TRUE(recordBool(r, "flag"));
    EXPECT_EQ(recordInt(r, "n"), 7);
    EXPECT_EQ(recordInt(r, "d"), 8);
    EXPECT_EQ(recordText(r, "t"), "txt");
    for (const char* key : {"missing", "n", "t", "list"}) EXPECT_FALSE(recordBool(r, key)) << key;
    for (const char* key : {"missing", "flag", "half", "t", "list"}) EXPECT_EQ(recordInt(r, key), 0) << key;
    for (const char* key : {"missing", "flag", "n", "list"}) EXPECT_EQ(recordText(r, key), "") << key;
    // Neither an array nor a null record has keys, so reading from them must act as if the key
    // were missing.
    EXPECT_EQ(recordInt(Record::array(), "n"), 0);
    EXPECT_EQ(recordText(Record(), "t"), "");

    EXPECT_EQ(recordScores(Record::object()), (std::array<long long, 10>{}));
    // A list of two fills the first places of the fixed ten, so index 1 holds 8 and index 9 stays
    // 0.
    EXPECT_EQ(recordScores({{"scores", {9, 8}}})[1], 8);
    EXPECT_EQ(recordScores({{"scores", {9, 8}}})[9], 0);
}

}  // namespace
}  // namespace stallora::game

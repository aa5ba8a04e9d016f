// Values a decoded record cannot hold (numbers beyond any double, lone surrogates, bytes that are
// not UTF-8) spoil only their own key; and a record file that really is damaged is kept aside as
// "<name>.damaged" when the game replaces it. Real files in a fresh documents folder.
#include <gmock/gmock.h>

#include <sys/stat.h>

#include <limits>

#include "common/console_catcher.h"
#include "game/records_fixture.h"

namespace stallora::game {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr long long kLargest = std::numeric_limits<long long>::max();
constexpr long long kSmallest = std::numeric_limits<long long>::min();
constexpr double kLargestDouble = std::numeric_limits<double>::max();

Record playedSettings() {
    Record s = newSettingsRecord();
    s.update({{"totalScore", 1000}, {"highScore", 900}, {"point", 5000}, {"username", "Rilva Fan"},
              {"userId", "u1"}, {"email", "fan@stall.hk"}, {"scores", {900, 80, 7, 0, 0, 0, 0, 0, 0, 0}},
              {"futureKey", {{"kept", true}}}});
    return s;
}
Record ownedStore() {
    Record s = newStoreRecord();
    s.update({{"wok", true}, {"level3", true}, {"rice", true}, {"spatula7", true}});
    return s;
}

int linesWith(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = 0; (at = text.find(part, at)) != std::string::npos; at = text.find('\n', at)) ++n;
    return n;
}

struct Unholdable {
    const char* file;
    const char* key;      // the key whose value the text below replaces (added when new)
    std::string written;  // the value's text in the file, as raw bytes
    Record readAs;        // what the loader gives; null: read as missing
    const char* shown;    // what its console line says the file held
};

const Unholdable kCases[] = {
    {kSettingsFile, "x", "1e400", kLargestDouble, "1e400"},
    {kSettingsFile, "x", "-1e400", -kLargestDouble, "-1e400"},
    {kSettingsFile, "point", "1e400", kLargest, "1e400"},
    {kSettingsFile, "point", "-1e400", kSmallest, "-1e400"},
    {kSettingsFile, "totalScore", "1" + std::string(400, '0'), kLargest, "1000000000"},
    {kSettingsFile, "highScore", "2.5e999999999999999999999", kLargest, "2.5e9999"},
    {kSettingsFile, "scores", "[1e400, 5]", {kLargest, 5, 0, 0, 0, 0, 0, 0, 0, 0}, "1e400"},
    {kSettingsFile, "futureKey", R"({"deep": [1, -1e999]})", {{"deep", {1, -kLargestDouble}}}, "-1e999"},
    {kSettingsFile, "username", R"("\ud800")", "\xEF\xBF\xBD", "lone surrogate"},
    {kSettingsFile, "username", "\"Bo\xFF\"", "Bo\xEF\xBF\xBD", "not UTF-8"},
    {kSettingsFile, "userId", R"("\udc00x")", "\xEF\xBF\xBDx", "lone surrogate"},
    {kSettingsFile, "email", R"("\ud800\ud800@a")", "\xEF\xBF\xBD\xEF\xBF\xBD@a", "lone surrogate"},
    {kSettingsFile, "x", "\"\xC0\xAF\"", "\xEF\xBF\xBD\xEF\xBF\xBD", "not UTF-8"},   // an overlong '/'
    {kSettingsFile, "x", "\"\xED\xA0\x80\"", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", "not UTF-8"},  // a surrogate
    {kSettingsFile, "x", "[\"\xF4\x90\x80\x80\"]", {"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}, "not UTF-8"},
    {kStoreFile, "wok", "1e400", nullptr, "1e400"},
    {kStoreFile, "level3", R"("\ud800")", nullptr, "lone surrogate"},
    {kStoreFile, "goodOfTomorrow", "1e400", kLargestDouble, "1e400"},
    {kLanguageFile, "lang", "\"e\xFF\"", "e\xEF\xBF\xBD", "not UTF-8"},
    {kLevelPageFile, "currentPage", "9e9999", kLargest, "9e9999"},
};

Record playedFile(const std::string& file) {
    if (file == kSettingsFile) return playedSettings();
    if (file == kStoreFile) return ownedStore();
    if (file == kLanguageFile) return {{"lang", "zhtw"}, {"note", "kept"}};
    return {{"currentPage", 3}, {"note", "kept"}};
}

// The played file with the key's value written as the raw text (which no JSON writer would).
std::string fileWith(const Unholdable& c) {
    Record file = playedFile(c.file);
    file[c.key] = "@value@";
    std::string text = file.dump();
    return text.replace(text.find("\"@value@\""), 9, c.written);
}

TEST_F(RecordsTest, AValueNoRecordCanHoldSpoilsOnlyItsOwnKey) {
    for (const Unholdable& c : kCases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.key + " = " + c.written);
        const Record played = playedFile(c.file);
        writeFile(c.file, fileWith(c));
        const std::string bytes = fileText(c.file);
        stallora::testing::ConsoleCatcher console;
        int& writes = countWrites();

        Record loaded = loadByName(c.file);
        if (c.readAs.is_null()) {
            EXPECT_FALSE(loaded.contains(c.key)) << loaded.dump();
        } else {
            EXPECT_EQ(loaded[c.key], c.readAs) << loaded.dump(-1, ' ', false, Record::error_handler_t::replace);
        }
        for (const auto& [key, value] : played.items()) {
            if (key != c.key) {
                EXPECT_EQ(loaded[key], value) << key;
            }
        }
        // One line names the key and what it held; the file stays as it was, and is never new.
        EXPECT_EQ(linesWith(console.text(), std::string(c.file) + ": \"" + c.key + "\""), 1) << console.text();
        EXPECT_THAT(console.text(), HasSubstr(c.shown));
        EXPECT_THAT(console.text(), Not(HasSubstr("a new one")));
        EXPECT_EQ(writes, 0);
        EXPECT_EQ(fileText(c.file), bytes);
        EXPECT_FALSE(fs::exists(pathOf(std::string(c.file) + kDamagedSuffix)));

        // Saved again, the record reads back the same, with nothing more to say.
        platform::storage::setWriteFailureHook(nullptr);
        ASSERT_TRUE(saveTable(loaded, c.file));
        forgetHeldRecords();
        stallora::testing::ConsoleCatcher again;
        EXPECT_EQ(loadByName(c.file), loaded);
        EXPECT_EQ(again.text(), "");
        forgetHeldRecords();
    }
}

TEST_F(RecordsTest, ValidEscapesAndCharactersAreNotMended) {
    const std::string text = R"({"username":"\ud83c\udf5c ramen \u00e9 é 拉麵","point":1.7976931348623157e308,)"
                             R"("x":-0.0,"y":1e-400,"z":"\u005c\"q\""})";
    writeFile(kSettingsFile, text);
    stallora::testing::ConsoleCatcher console;
    Record loaded = loadSettings();
    EXPECT_EQ(recordText(loaded, "username"), "\xF0\x9F\x8D\x9C ramen \xC3\xA9 \xC3\xA9 \xE6\x8B\x89\xE9\xBA\xB5");
    EXPECT_EQ(loaded["z"], "\\\"q\"");
    EXPECT_EQ(loaded["y"], 0.0);
    EXPECT_THAT(console.text(), Not(HasSubstr("\"username\"")));
    EXPECT_THAT(console.text(), Not(HasSubstr("\"z\"")));
    EXPECT_THAT(console.text(), Not(HasSubstr("\"y\"")));
    // The largest double itself is a number the record holds: only its kind is repaired.
    EXPECT_EQ(recordInt(loaded, "point"), kLargest);
}

TEST_F(RecordsTest, APasswordThatIsNotUnicodeIsNeverShown) {
    writeFile(kSettingsFile, "{\"point\":7,\"password\":\"se\xFF" "cret\"}");
    stallora::testing::ConsoleCatcher console;
    Record loaded = loadSettings();
    EXPECT_EQ(recordInt(loaded, "point"), 7);
    EXPECT_EQ(linesWith(console.text(), "\"password\""), 1) << console.text();
    EXPECT_THAT(console.text(), Not(HasSubstr("se")));
    EXPECT_THAT(console.text(), Not(HasSubstr("cret")));
}

TEST_F(RecordsTest, AServicesFlagTextOfOneOrZeroIsAPurchase) {
    Record file = ownedStore();
    file["wok5"] = "1";
    file["wok"] = "0";
    writeFile(kStoreFile, file.dump());
    Record loaded = loadStore();
    EXPECT_TRUE(recordBool(loaded, "wok5"));
    EXPECT_FALSE(recordBool(loaded, "wok"));
    EXPECT_TRUE(loaded["wok"].is_boolean());
    EXPECT_TRUE(recordBool(loaded, "level3"));
}

struct DamagedFile {
    const char* what;
    const char* file;
    std::string content;
};

// Files that really are damaged: read, and no record.
const DamagedFile kDamaged[] = {
    {"cut off", kSettingsFile, R"({"point":5000,"totalScore":1000,"userId":"u1","poi)"},
    {"not JSON", kStoreFile, "wok=true\nlevel3=true\n"},
    {"an array", kLanguageFile, R"(["zhtw"])"},
    {"a bad escape", kLevelPageFile, R"({"currentPage":"\q"})"},
    {"over 1 MiB", kSettingsFile, R"({"point":5000,"x":")" + std::string(std::size_t{1} << 20, 'a') + "\"}"},
};

TEST_F(RecordsTest, ADamagedFileIsKeptAsideWhenItIsReplaced) {
    for (const DamagedFile& c : kDamaged) {
        SCOPED_TRACE(c.what);
        const std::string aside = std::string(c.file) + kDamagedSuffix;
        writeFile(aside, "an older damaged file");
        writeFile(c.file, c.content);
        stallora::testing::ConsoleCatcher console;

        EXPECT_EQ(loadByName(c.file), newByName(c.file));
        EXPECT_EQ(fileRecord(c.file), newByName(c.file));
        // The newest damaged bytes only, whole, and said once.
        EXPECT_EQ(fileText(aside), c.content);
        EXPECT_EQ(linesWith(console.text(), "kept as " + aside), 1) << console.text();
        // The new file is no damaged one: later saves keep nothing more aside.
        EXPECT_TRUE(saveTable(newByName(c.file), c.file));
        EXPECT_EQ(fileText(aside), c.content);
        EXPECT_EQ(linesWith(console.text(), "kept as"), 1);
        forgetHeldRecords();
    }
}

TEST_F(RecordsTest, TheNoticeRecordIsKeptAsideWhenTheMenuReplacesIt) {
    // The main menu loads it with loadTable and saves a new one when that gives nothing.
    writeFile(kAlertFile, "{\"isDialogShow\": tr");
    EXPECT_FALSE(loadTable(kAlertFile).has_value());
    EXPECT_TRUE(saveTable(newAlertRecord(), kAlertFile));
    EXPECT_EQ(fileText(std::string(kAlertFile) + kDamagedSuffix), "{\"isDialogShow\": tr");
    EXPECT_EQ(fileRecord(kAlertFile), newAlertRecord());
}

TEST_F(RecordsTest, APipeOrAMissingFileLeavesNothingAside) {
    ASSERT_EQ(::mkfifo(pathOf(kStoreFile).c_str(), 0600), 0);
    EXPECT_EQ(loadStore(), newStoreRecord());
    EXPECT_EQ(loadSettings(), newSettingsRecord());
    EXPECT_FALSE(fs::exists(pathOf(std::string(kStoreFile) + kDamagedSuffix)));
    EXPECT_FALSE(fs::exists(pathOf(std::string(kSettingsFile) + kDamagedSuffix)));
}

TEST_F(RecordsTest, ADamagedFileThatCannotGoAsideIsNotSavedOver) {
    // A folder that holds something is in the way of the damaged file's copy.
    const std::string aside = std::string(kSettingsFile) + kDamagedSuffix;
    fs::create_directories(pathOf(aside) / "inside");
    writeFile(kSettingsFile, R"({"point":5000,"poi)");
    stallora::testing::ConsoleCatcher console;

    Record loaded = loadSettings();
    EXPECT_EQ(loaded, newSettingsRecord());
    EXPECT_EQ(fileText(kSettingsFile), R"({"point":5000,"poi)");
    EXPECT_THAT(console.text(), HasSubstr("could not be kept as " + aside));
    // The game plays on in memory, and never saves over the damaged bytes.
    loaded["point"] = 10;
    EXPECT_FALSE(saveTable(loaded, kSettingsFile));
    EXPECT_EQ(fileText(kSettingsFile), R"({"point":5000,"poi)");
    EXPECT_EQ(recordInt(loadSettings(), "point"), 10);
}

}  // namespace
}  // namespace stallora::game

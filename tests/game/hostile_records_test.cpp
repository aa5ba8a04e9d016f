// Hostile and broken saved files, on real files in a fresh documents folder: a wrongly typed value
// spoils only its own key; files beyond the bounds, pipes, files that cannot be read, folders in
// the way, failed saves, and kills in the middle of a save. Each table row says what survives.
#include <gmock/gmock.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

#include "common/console_catcher.h"
#include "game/records_fixture.h"

namespace stallora::game {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;
using platform::storage::WriteStep;

constexpr long long kLargest = std::numeric_limits<long long>::max();

// A settings file after some play: every key, and one the game does not know (yet).
Record playedSettings() {
    // The result keeps every key of a new record and lays recognisable values over some of them,
    // so a comparison shows which one was lost or reset.
    Record s = newSettingsRecord();
    s.update({{"totalScore", 123456}, {"highScore", 9000}, {"submittedHighScore", 8000}, {"point", 4321},
              {"username", "Rilva Fan"}, {"userId", "u-77"}, {"email", "fan@stall.hk"},
              {"scores", {9000, 800, 70, 6, 0, 0, 0, 0, 0, 0}}, {"futureKey", {{"kept", true}}}});
    return s;
}
Record ownedStore() {
    Record s = newStoreRecord();
    s.update({{"wok", true}, {"level3", true}, {"rice", true}});
    return s;
}
// Gives the good content that a test then spoils. Any name other than the first three gets the
// level page record; "note" is an extra key that must survive loading.
Record playedFile(const std::string& file) {
    if (file == kSettingsFile) return playedSettings();
    if (file == kStoreFile) return ownedStore();
    if (file == kLanguageFile) return {{"lang", "zhtw"}, {"note", "kept"}};
    return {{"currentPage", 3}, {"note", "kept"}};
}
// Counts lines, not occurrences: after a hit the search goes on from the next line break. "a a\na"
// holds "a" on 2 lines. A hit on a last line without a break sets the position to npos, which ends
// the loop.
int linesWith(const std::string& text, const std::string& part) {
    int n = 0;
    std::size_t at = 0;
    while ((at = text.find(part, at)) != std::string::npos) {
        ++n;
        at = text.find('\n', at);
    }
    return n;
}

// One value put under one key of an otherwise good file. Both value columns are parsed as JSON, so
// a text needs its own quotes inside the literal: "777" with quotes is a text, 777 without them a
// number.
struct WrongValue {
    const char* file;
    const char* key;
    const char* written;  // the value in the file, as JSON
    const char* readAs;   // what the loader gives, as JSON; nullptr: read as missing
};

// Each wrongly typed value the issue names, and its neighbours.
const WrongValue kWrongValues[] = {
    {kSettingsFile, "point", R"("777")", "777"},
    {kSettingsFile, "point", R"("-5")", "-5"},
    {kSettingsFile, "point", R"("99999999999999999999")", "9223372036854775807"},
    {kSettingsFile, "point", "true", nullptr},
    {kSettingsFile, "point", R"("lots")", nullptr},
    {kSettingsFile, "totalScore", "12345.5", "12345"},
    {kSettingsFile, "totalScore", "-0.5", "-1"},
    {kSettingsFile, "highScore", "18446744073709551615", "9223372036854775807"},
    {kSettingsFile, "highScore", "1e300", "9223372036854775807"},
    {kSettingsFile, "scores", "null", nullptr},
    {kSettingsFile, "scores", "5", nullptr},
    {kSettingsFile, "scores", R"([9000, "x", 70.9, null])", "[9000, 0, 70, 0, 0, 0, 0, 0, 0, 0]"},
    {kSettingsFile, "email", "null", nullptr},
    {kSettingsFile, "username", "42", nullptr},
    {kSettingsFile, "userId", "[1]", nullptr},
    {kSettingsFile, "password", "1234", R"("")"},
    {kSettingsFile, "soundOn", "1", "true"},
    {kSettingsFile, "musicOn", R"("false")", "false"},
    {kSettingsFile, "loginBypass", "2", nullptr},
    {kSettingsFile, "bonus_10000", R"("yes")", nullptr},
    {kStoreFile, "wok9", "1", "true"},
    {kStoreFile, "rice_clam", R"("true")", "true"},
    {kStoreFile, "level3", "0", "false"},
    {kStoreFile, "wok", R"("yes")", nullptr},
    {kStoreFile, "knife2", "{}", nullptr},
    {kLanguageFile, "lang", "5", R"("")"},  // present, naming no language: the menu's rule makes it "en"
    {kLanguageFile, "lang", R"(["zhtw"])", R"("")"},
    {kLanguageFile, "lang", "null", nullptr},
    {kLevelPageFile, "currentPage", R"("2")", "2"},
    {kLevelPageFile, "currentPage", "1.5", "1"},
    {kLevelPageFile, "currentPage", "false", nullptr},
};

// Each row goes through the same path: spoil one key on disk, load, compare the key and its
// neighbours, then load again to see that the file and the console stay as they were.
TEST_F(RecordsTest, AWronglyTypedValueSpoilsOnlyItsOwnKey) {
    for (const WrongValue& c : kWrongValues) {
        SCOPED_TRACE(std::string(c.file) + " " + c.key + " = " + c.written);
        const Record played = playedFile(c.file);
        Record file = played;
        file[c.key] = Record::parse(c.written);
        writeFile(c.file, file.dump());
        const std::string bytes = fileText(c.file);
        stallora::testing::ConsoleCatcher console;
        // Kept as a reference so that the check after the load reads the count as it stands then,
        // not as it was here.
        int& writes = countWrites();

        Record loaded = loadByName(c.file);
        if (c.readAs) {
            EXPECT_EQ(loaded[c.key], Record::parse(c.readAs));
        } else {
            // A value that cannot be repaired leaves the record altogether; it is not replaced by
            // a default or kept as null.
            EXPECT_FALSE(loaded.contains(c.key)) << loaded.dump();
        }
        // Includes keys the game does not know, such as futureKey and note, which have to come
        // through the repair unchanged.
        for (const auto& [key, value] : played.items()) {
            if (key != c.key) {
                EXPECT_EQ(loaded[key], value) << key;
            }
        }
        // The key is searched with its quotes, so that "wok" does not also match a line about
        // "wok9".
        EXPECT_EQ(linesWith(console.text(), std::string("\"") + c.key + "\""), 1) << console.text();
        EXPECT_THAT(console.text(), HasSubstr(c.file));
        // The console line names the key, but the password's value must not be printed with it.
        if (std::string(c.key) == "password") {
            EXPECT_THAT(console.text(), Not(HasSubstr("1234")));
        }
        // The loader repairs what it reads, and saves nothing: the file is as it was.
        EXPECT_EQ(writes, 0);
        EXPECT_EQ(fileText(c.file), bytes);
        // A second load does not say it again.
        loadByName(c.file);
        // The catcher still holds the first load's output, so a count of 1 means that the second
        // load added no line for this key.
        EXPECT_EQ(linesWith(console.text(), std::string("\"") + c.key + "\""), 1);
        // Hooks and held records outlive a loop turn; both are cleared so that the next row starts
        // from its own file.
        platform::storage::setWriteFailureHook(nullptr);
        forgetHeldRecords();
    }
}

TEST_F(RecordsTest, TheNextSaveWritesTheRepairedRecordWithItsOtherKeys) {
    Record file = playedSettings();
    file["point"] = "777";
    file["email"] = nullptr;
    writeFile(kSettingsFile, file.dump());
    // The repair exists only in memory at this point. It reaches the disk through the save below,
    // together with the change to totalScore (123456 + 10 = 123466).
    Record settings = loadSettings();
    settings["totalScore"] = recordInt(settings, "totalScore") + 10;
    ASSERT_TRUE(saveTable(settings, kSettingsFile));
    Record onDisk = fileRecord(kSettingsFile);
    EXPECT_EQ(onDisk["point"], 777);
    // The null email was dropped on loading, so the save leaves the key out and does not write
    // null back.
    EXPECT_FALSE(onDisk.contains("email"));
    EXPECT_EQ(onDisk["totalScore"], 123466);
    EXPECT_EQ(onDisk["userId"], "u-77");
    EXPECT_EQ(onDisk["futureKey"], Record({{"kept", true}}));
}

// depth counts the arrays only, and the enclosing object adds a level: nested(2) gives
// {"totalScore": 5, "extra": [[]]}, which is 3 levels deep.
std::string nested(std::size_t depth) {
    return R"({"totalScore": 5, "extra": )" + std::string(depth, '[') + std::string(depth, ']') + "}";
}

struct HostileFile {
    const char* what;
    std::function<void(const fs::path&)> make;
    const char* reason;  // in the console line
};

TEST_F(RecordsTest, HostileFilesAreReplacedWithoutACrash) {
    // The text is captured by value because the returned function runs later, when the argument is
    // gone. It is written as raw bytes, past the record code, so that nothing repairs or refuses
    // it on the way to the disk.
    const auto content = [](std::string text) {
        return [text](const fs::path& p) { ASSERT_TRUE(platform::storage::writeFileAtomic(p, text)); };
    };
    // The expected reasons also fix the order of the checks: a million nested arrays break both
    // bounds and must be reported as too large, so the size is judged before the nesting. The 200
    // KB file is within the size bound and fails on depth alone.
    const HostileFile cases[] = {
        {"100,000 nested arrays in an extra key (about 200 KB)", content(nested(100'000)), "nested too deep"},
        {"1,000,000 nested arrays (about 2 MB)", content(nested(1'000'000)), "larger than"},
        {"65 nested arrays, one beyond the bound", content(nested(kMaxRecordDepth)), "nested too deep"},
        {"2 MiB of valid JSON", content(R"({"extra": ")" + std::string(2u << 20, 'a') + "\"}"), "larger than"},
        {"a named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "not a regular file"},
    };
    for (const char* file : {kSettingsFile, kStoreFile}) {
        for (const HostileFile& c : cases) {
            SCOPED_TRACE(std::string(file) + ": " + c.what);
            // The previous case leaves a regular file under this name, and mkfifo fails when the
            // path already exists.
            fs::remove(pathOf(file));
            c.make(pathOf(file));
            stallora::testing::ConsoleCatcher console;
            ::alarm(30);  // a pipe opened for reading the blocking way would wait here for ever
            // Should this load hang, the alarm's signal ends the whole test program instead of
            // leaving it stuck; alarm(0) then cancels the timer.
            Record loaded = loadByName(file);
            ::alarm(0);
            EXPECT_EQ(loaded, newByName(file));
            // Matters for the pipe: the new record must take its place as an ordinary file, not be
            // written into it.
            EXPECT_TRUE(fs::is_regular_file(pathOf(file)));
            EXPECT_EQ(fileRecord(file), newByName(file));
            EXPECT_THAT(console.text(), HasSubstr(std::string(file) + " was damaged (" + c.reason));
            EXPECT_THAT(console.text(), HasSubstr("a new one replaces it"));
            // Without this the next case could be answered from the record held in memory.
            forgetHeldRecords();
        }
    }
}

TEST_F(RecordsTest, NestingWithinTheBoundIsKeptAsItIs) {
    // The record itself is one level, so the extra key may hold 63 more.
    writeFile(kSettingsFile, nested(kMaxRecordDepth - 1));
    Record settings = loadSettings();
    EXPECT_EQ(recordInt(settings, "totalScore"), 5);
    EXPECT_TRUE(settings["extra"].is_array());
}

// A file that exists and cannot be read, or a folder where the file should be.
struct InTheWay {
    // make gets the path of a file that already holds good content and puts the obstacle there;
    // said is the part of the console line that must appear once.
    const char* what;
    std::function<void(RecordsTest&, const fs::path&)> make;
    const char* said;
};

TEST_F(RecordsTest, AFileThatCannotBeReadIsNeverSavedOver) {
    // The hook reports the error for this one path and 0, meaning no error, for others. It needs
    // no real permissions, so it works for root as well. The path is captured by value because the
    // hook is called after this function has returned.
    const auto unreadable = [](int error) -> std::function<void(RecordsTest&, const fs::path&)> {
        return [error](RecordsTest&, const fs::path& p) {
            platform::storage::setReadFailureHook([p, error](const fs::path& read) { return read == p ? error : 0; });
        };
    };
    const InTheWay cases[] = {
        {"permission denied", unreadable(EACCES), "cannot be read (Permission denied)"},
        {"a read error", unreadable(EIO), "cannot be read (Input/output error)"},
        {"a folder in its place",
         [](RecordsTest&, const fs::path& p) {
             // A folder cannot be created while a file has the name, so in this case the saved
             // content is really gone, unlike with the two read errors.
             fs::remove(p);
             fs::create_directory(p);
         },
         "is a folder, not a file"},
    };
    for (const char* file : {kSettingsFile, kStoreFile}) {
        for (const InTheWay& c : cases) {
            SCOPED_TRACE(std::string(file) + ": " + c.what);
            // The case before left its own record in memory, which would otherwise carry over into
            // this one.
            forgetHeldRecords();
            const Record played = playedFile(file);
            writeFile(file, played.dump());
            const std::string bytes = fileText(file);
            c.make(*this, pathOf(file));
            stallora::testing::ConsoleCatcher console;

            // The game plays on a new record in memory ...
            Record loaded = loadByName(file);
            EXPECT_EQ(loaded, newByName(file));
            EXPECT_EQ(linesWith(console.text(), c.said), 1) << console.text();
            // An unreadable file may still be good, so unlike a damaged one it must not be
            // announced as replaced.
            EXPECT_THAT(console.text(), Not(HasSubstr("a new one")));
            // ... saves nothing over the file, and says so at each save ...
            loaded["point"] = 50;
            // Both keys are set whichever file is tested, so each record also carries one key
            // foreign to it; the load from memory must give that back too.
            loaded["wok"] = true;
            EXPECT_FALSE(saveTable(loaded, file));
            EXPECT_THAT(console.text(), HasSubstr(std::string(file) + " was not saved"));
            // ... and keeps its progress in memory from scene to scene.
            EXPECT_EQ(loadByName(file), loaded);
            EXPECT_EQ(linesWith(console.text(), c.said), 1) << "said once";

            // From here reads work again. What should happen next depends on whether the old
            // content is still on the disk.
            platform::storage::setReadFailureHook(nullptr);
            if (fs::is_directory(pathOf(file))) {
                EXPECT_TRUE(fs::is_empty(pathOf(file)));
                fs::remove(pathOf(file));
                // Once the folder is gone the file can be made again.
                EXPECT_EQ(loadByName(file), newByName(file));
                // The load just above gave a new record, not the one played on in memory, so the
                // progress reaches the disk only through this explicit save.
                EXPECT_TRUE(saveTable(loaded, file));
                EXPECT_EQ(fileRecord(file), loaded);
            } else {
                EXPECT_EQ(fileText(file), bytes) << "left untouched";
                // Readable again: it is the truth again, and saves reach it.
                EXPECT_EQ(loadByName(file), played);
                // The load above has dropped the progress made in memory, such as point 50, in
                // favour of the file's own values. Saving is allowed again because the file could
                // be read.
                EXPECT_TRUE(saveTable(played, file));
            }
        }
    }
}

TEST_F(RecordsTest, AModeZeroFileOfAnotherUserIsLeftUntouched) {
    // Really unreadable: as root (who reads anything) the check runs in a child that becomes
    // "nobody"; as any other user, in place.
    writeFile(kSettingsFile, playedSettings().dump());
    const std::string bytes = fileText(kSettingsFile);
    const bool root = ::geteuid() == 0;
    constexpr uid_t kNobody = 65534;
    if (root) {
        // The folder changes hands as well: otherwise "nobody" could not write there, and a save
        // would fail for that reason instead of being refused because the file is unreadable.
        ASSERT_EQ(::chown(docs_.path().c_str(), kNobody, kNobody), 0);
        ASSERT_EQ(::chown(pathOf(kSettingsFile).c_str(), kNobody, kNobody), 0);
    }
    ASSERT_EQ(::chmod(pathOf(kSettingsFile).c_str(), 0), 0);
    // The order counts: totalScore 0 instead of 123456 shows a new record, then the save must be
    // refused, and only then does the second load show that point 1 stayed in memory.
    const auto check = [] {
        forgetHeldRecords();
        Record loaded = loadSettings();
        loaded["point"] = 1;
        return loaded["totalScore"] == 0 && !saveTable(loaded, kSettingsFile) && loadSettings()["point"] == 1;
    };
    if (root) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child must leave through _exit: returning would run the remaining tests and the
        // fixture's cleanup in a second process.
        if (child == 0) {
            // The group is changed first, because a process that has given up root may no longer
            // change it.
            bool ok = ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0 && check();
            ::_exit(ok ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The child's failed checks cannot reach this process's test result, so its verdict comes
        // back as the exit status; death by a signal also counts as failure.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    } else {
        EXPECT_TRUE(check());
    }
    ::chmod(pathOf(kSettingsFile).c_str(), 0600);
    // The mode was set back just above, since a non-root user could not read the file for this
    // comparison otherwise.
    EXPECT_EQ(fileText(kSettingsFile), bytes);
}

TEST_F(RecordsTest, AFailedSaveSaysSoKeepsTheOldFileAndIsTriedAgain) {
    struct Case {
        WriteStep step;
        bool newContentInPlace;  // the folder's sync failed after the rename
    };
    // The rename is the turning point. A failure at one of the first four steps leaves the old
    // file with point 4321; at SyncFolder the new content with 99 already has the name, though the
    // save still reports failure.
    const Case cases[] = {{WriteStep::CreateTemp, false}, {WriteStep::Write, false}, {WriteStep::Sync, false},
                          {WriteStep::Rename, false},     {WriteStep::SyncFolder, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.step));
        Record settings = playedSettings();
        // Puts 4321 back on the disk, so that each step's failure is judged against the same old
        // file.
        ASSERT_TRUE(saveTable(settings, kSettingsFile));
        settings["point"] = 99;
        stallora::testing::ConsoleCatcher console;
        // Returning false makes the chosen step fail and lets the others go on. The lambda refers
        // to loop variables, so it is removed right after the save.
        platform::storage::setWriteFailureHook([&](WriteStep s) { return s != c.step; });
        EXPECT_FALSE(saveTable(settings, kSettingsFile));
        platform::storage::setWriteFailureHook(nullptr);

        EXPECT_EQ(linesWith(console.text(), "gameSettings.json could not be saved (Input/output error)"), 1)
            << console.text();
        EXPECT_EQ(recordInt(fileRecord(kSettingsFile), "point"), c.newContentInPlace ? 99 : 4321);
        // rfind with position 0 matches only at the start of the name, so this looks for names
        // beginning with ".gameSettings" and passes over gameSettings.json itself.
        for (const auto& entry : fs::directory_iterator(docs_.path())) {
            EXPECT_EQ(entry.path().filename().string().rfind(".gameSettings", 0), std::string::npos)
                << "no temporary file is left";
        }
        EXPECT_EQ(recordInt(currentRecord(kSettingsFile), "point"), 99) << "the game plays on what it meant to save";

        // The next save of any record takes the owed one along.
        ASSERT_TRUE(saveTable(ownedStore(), kStoreFile));
        // Only the store was saved here, yet the settings' 99 is on the disk: a failed save stays
        // owed until a later one succeeds.
        EXPECT_EQ(recordInt(fileRecord(kSettingsFile), "point"), 99);
        // Still the one line from the failed attempt, so the retry went through without a new
        // complaint.
        EXPECT_EQ(linesWith(console.text(), "could not be saved"), 1);
    }
}

TEST_F(RecordsTest, ASaveThatKeepsFailingSaysSoEachTime) {
    platform::storage::setWriteFailureHook([](WriteStep s) { return s != WriteStep::CreateTemp; });
    stallora::testing::ConsoleCatcher console;
    // Unlike the notice about an unreadable file, which is said once, this one is repeated for
    // each attempt, hence 3 lines.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(saveTable(playedSettings(), kSettingsFile));
    EXPECT_EQ(linesWith(console.text(), "gameSettings.json could not be saved"), 3);
    EXPECT_FALSE(fs::exists(pathOf(kSettingsFile)));
}

TEST_F(RecordsTest, UnfinishedSavesOfAnEarlierRunAreRemovedOnFirstUse) {
    // Names in the shape of a save's temporary file: a dot, the record's file name, another dot
    // and six characters.
    const char* ours[] = {".gameSettings.json.a1B2c3", ".storeSettings.json.XyZ789", ".alertSettings.json.000000"};
    // Each name misses the shape in one way: an unknown record, no leading dot, a suffix of seven
    // characters, or nothing in common. Such files must stay.
    const char* others[] = {".other.json.a1B2c3", "gameSettings.json.a1B2c3", ".gameSettings.json.toolong",
                            "notes.txt"};
    for (const char* name : ours) writeFile(name, "{\"half\": ");
    for (const char* name : others) writeFile(name, "kept");
    fs::create_directory(pathOf(".levelPageSettings.json.dir123"));  // not a file: not ours to remove
    // Makes the load below count as a first use, which is when the clearing takes place.
    forgetHeldRecords();
    stallora::testing::ConsoleCatcher console;
    // Loading the settings alone is enough to clear the leftovers of the store and alert records
    // too.
    loadSettings();
    for (const char* name : ours) EXPECT_FALSE(fs::exists(pathOf(name))) << name;
    for (const char* name : others) EXPECT_TRUE(fs::exists(pathOf(name))) << name;
    EXPECT_TRUE(fs::exists(pathOf(".levelPageSettings.json.dir123")));
    // The three files only; the folder fits the name pattern but is neither removed nor counted.
    EXPECT_THAT(console.text(), HasSubstr("removed 3 unfinished save(s)"));
}

TEST_F(RecordsTest, ASaveStepsInAnOrderThatSurvivesPowerLoss) {
    std::vector<WriteStep> steps;
    // The hook is asked before each step, so it can record the sequence; returning true lets the
    // save go on as usual.
    platform::storage::setWriteFailureHook([&](WriteStep s) {
        steps.push_back(s);
        return true;
    });
    ASSERT_TRUE(saveTable(playedSettings(), kSettingsFile));
    // The content is on the disk before its name, and the name is on the disk before the save is done.
    EXPECT_EQ(steps, (std::vector<WriteStep>{WriteStep::CreateTemp, WriteStep::Write, WriteStep::Sync,
                                             WriteStep::Rename, WriteStep::SyncFolder}));
}

TEST_F(RecordsTest, AKillBetweenAnyTwoStepsOfASaveKeepsTheOldOrTheNewFileWhole) {
    struct Case {
        WriteStep killedBefore;
        bool newFile;
    };
    // The hook runs before its step, so a kill at Rename still finds the old file in place, while
    // one at SyncFolder comes after the rename and finds the new one.
    const Case cases[] = {{WriteStep::CreateTemp, false}, {WriteStep::Write, false}, {WriteStep::Sync, false},
                          {WriteStep::Rename, false},     {WriteStep::SyncFolder, true}};
    const Record before = playedSettings();
    Record after = before;
    after["point"] = 5;
    // 9999 goes in front and the last 0 drops out, so the list keeps its ten entries. With two
    // keys changed, a file mixing old and new would equal neither record.
    after["scores"] = {9999, 9000, 800, 70, 6, 0, 0, 0, 0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.killedBefore));
        ASSERT_TRUE(saveTable(before, kSettingsFile));
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            platform::storage::setWriteFailureHook([&](WriteStep s) {
                // _exit ends the process on the spot, with no destructors or cleanup, much as a
                // kill would. Status 0 means the step was reached; the 1 after the save means it
                // never came.
                if (s == c.killedBefore) ::_exit(0);
                return true;
            });
            saveTable(after, kSettingsFile);
            ::_exit(1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "killed at its step";

        // Compared on the raw file before any load, so that the clearing on first use cannot
        // influence the result.
        EXPECT_EQ(fileRecord(kSettingsFile), c.newFile ? after : before);
        // The next run starts by clearing what the killed save left, and reads a whole file.
        forgetHeldRecords();
        EXPECT_EQ(loadSettings(), c.newFile ? after : before);
        // Checked only after the load, because a killed save may well leave its temporary file
        // until the next run clears it.
        for (const auto& entry : fs::directory_iterator(docs_.path())) {
            EXPECT_EQ(entry.path().filename().string().rfind(".gameSettings.json.", 0), std::string::npos)
                << entry.path();
        }
    }
}

}  // namespace
}  // namespace stallora::game

// Whole-file reads, atomic writes and their failure points, on real files in a temporary folder.
#include <fstream>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/storage/file_io.h"
#include "storage/temp_folder.h"

namespace stallora::platform::storage {
namespace {

using stallora::testing::TempFolder;

// Exercises whole-file reading and writing on real files, devices and pipes, and uses hooks to
// make a chosen step fail. The helpers turn a file's content, mode and folder entries into plain
// values to compare. A hook stays in force until it is cleared, so every test that sets one
// removes it before going on to its checks of what is left on disk.
std::string contentOf(const std::filesystem::path& path) {
    // The marker keeps a file that cannot be read apart from an empty one.
    return readWholeFile(path).value_or("<unreadable>");
}

unsigned modeOf(const std::filesystem::path& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 0777;
}

// Hidden entries count as well, so a leftover temporary file shows whatever its name.
int entriesIn(const std::filesystem::path& folder) {
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++n;
    return n;
}

TEST(FileNames, OnlyPlainNamesJoin) {
    struct Case { std::string name; bool plain; };
    const Case cases[] = {
        {"gameSettings.json", true}, {".hidden", true}, {"a..b", true},
        {"", false}, {".", false}, {"..", false}, {"../gameSettings.json", false},
        {"sub/file.json", false}, {"/etc/passwd", false}, {"back\\slash", false},
        {std::string("nul\0x", 5), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isPlainFileName(c.name), c.plain) << c.name;
        // Both functions must agree: a name is joined exactly when it is plain.
        EXPECT_EQ(joinFileName("/docs", c.name).has_value(), c.plain) << c.name;
    }
    EXPECT_EQ(*joinFileName("/docs", "a.json"), std::filesystem::path("/docs/a.json"));
}

TEST(AtomicWrite, CreatesPrivateFolderAndReplacesWholeFile) {
    TempFolder temp;
    auto folder = temp.path() / "new" / "documents";
    auto file = folder / "record.json";

    ASSERT_TRUE(writeFileAtomic(file, "first, a longer content"));
    EXPECT_EQ(contentOf(file), "first, a longer content");
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(modeOf(file), 0600u);

    // Shorter than the first content, so any tail left from the old file would be seen.
    ASSERT_TRUE(writeFileAtomic(file, "second"));
    EXPECT_EQ(contentOf(file), "second");
    EXPECT_EQ(entriesIn(folder), 1) << "no temporary file may stay behind";

    ASSERT_TRUE(writeFileAtomic(file, ""));
    EXPECT_EQ(contentOf(file), "");
}

TEST(AtomicWrite, FailureAtAnyStepBeforeTheRenameLeavesOldFileWholeAndNoTemporaryFile) {
    // These are the steps up to and including the rename; a failing folder sync has another
    // outcome and its own test.
    for (auto failing : {WriteStep::CreateTemp, WriteStep::Write, WriteStep::Sync, WriteStep::Rename}) {
        TempFolder temp;
        auto file = temp.path() / "record.json";
        ASSERT_TRUE(writeFileAtomic(file, "old content"));

        // The hook is asked at each step, and answering false makes that step fail.
        setWriteFailureHook([failing](WriteStep step) { return step != failing; });
        EXPECT_FALSE(writeFileAtomic(file, "new content"));
        setWriteFailureHook(nullptr);

        EXPECT_EQ(contentOf(file), "old content") << static_cast<int>(failing);
        EXPECT_EQ(entriesIn(temp.path()), 1) << static_cast<int>(failing);
    }
}

TEST(AtomicWrite, RefusesWhenTargetIsAFolderOrFolderCannotBeMade) {
    TempFolder temp;
    std::filesystem::create_directory(temp.path() / "taken.json");
    EXPECT_FALSE(writeFileAtomic(temp.path() / "taken.json", "x"));
    // The folder in the way must still be there, neither replaced nor removed.
    EXPECT_TRUE(std::filesystem::is_directory(temp.path() / "taken.json"));
    EXPECT_EQ(entriesIn(temp.path()), 1);

    // A plain file stands where the parent folder should be, so no folder can be made there.
    std::ofstream(temp.path() / "plain") << "a file, not a folder";
    EXPECT_FALSE(writeFileAtomic(temp.path() / "plain" / "record.json", "x"));
}

TEST(AtomicWrite, AFolderThatCannotBeSyncedIsAFailureThoughTheNewFileIsInPlace) {
    TempFolder temp;
    auto file = temp.path() / "record.json";
    // The folder is synced after the rename, so the new content is already in place when this step
    // fails.
    setWriteFailureHook([](WriteStep step) { return step != WriteStep::SyncFolder; });
    EXPECT_EQ(replaceFile(file, "new"), EIO) << "it might not survive a power loss: the caller saves again";
    setWriteFailureHook(nullptr);
    EXPECT_EQ(contentOf(file), "new");
    EXPECT_EQ(entriesIn(temp.path()), 1);
}

TEST(FileRead, SaysWhatItFoundWithoutEverBlocking) {
    TempFolder temp;
    const auto at = [&](const char* name) { return temp.path() / name; };
    ASSERT_TRUE(writeFileAtomic(at("plain"), "hello"));
    ASSERT_TRUE(writeFileAtomic(at("big"), std::string(5000, 'x')));
    // A pipe with no writer would hold up a plain open for reading.
    ASSERT_EQ(::mkfifo(at("pipe").c_str(), 0600), 0);
    std::filesystem::create_directory(at("folder"));
    struct Case {
        std::filesystem::path path;
        // The limit is inclusive: the five bytes of "hello" pass with 5 and are too large with 4.
        std::size_t maxBytes;
        ReadStatus status;
        std::string content;
    };
    // A path below a plain file counts as missing, just like a name that does not exist. Every
    // status but Read comes with empty content.
    const Case cases[] = {
        {at("plain"), 100, ReadStatus::Read, "hello"},
        {at("plain"), 5, ReadStatus::Read, "hello"},
        {at("plain"), 4, ReadStatus::TooLarge, ""},
        {at("big"), 4999, ReadStatus::TooLarge, ""},
        {at("missing"), 100, ReadStatus::Missing, ""},
        {at("plain") / "under", 100, ReadStatus::Missing, ""},
        {at("folder"), 100, ReadStatus::Folder, ""},
        {at("pipe"), 100, ReadStatus::NotRegular, ""},  // opened for reading the plain way, it waits for a writer
        {"/dev/zero", 100, ReadStatus::NotRegular, ""},
    };
    ::alarm(30);
    // Should a read block after all, the alarm set above ends the test process after 30 seconds
    // instead of letting it hang.
    for (const Case& c : cases) {
        FileRead read = readFile(c.path, c.maxBytes);
        EXPECT_EQ(read.status, c.status) << c.path;
        EXPECT_EQ(read.content, c.content) << c.path;
    }
    ::alarm(0);

    // This hook returns an error number, with 0 letting the read go on; only the one path is
    // refused.
    setReadFailureHook([&](const std::filesystem::path& p) { return p == at("plain") ? EACCES : 0; });
    FileRead refused = readFile(at("plain"));
    setReadFailureHook(nullptr);
    EXPECT_EQ(refused.status, ReadStatus::Unreadable);
    EXPECT_EQ(refused.error, EACCES);
}

TEST(WholeWrite, ChecksEveryWriteAndTheClose) {
    TempFolder temp;
    EXPECT_EQ(writeWholeFile(temp.path() / "out.png", "bytes"), 0);
    EXPECT_EQ(contentOf(temp.path() / "out.png"), "bytes");
    // Linux's /dev/full can be opened, but writing to it reports a full disk, so the error appears
    // only after the open.
    EXPECT_EQ(writeWholeFile("/dev/full", "bytes"), ENOSPC) << "a full disk is a failure, not an empty file";
    // Unlike the atomic write, this one does not make missing folders.
    EXPECT_EQ(writeWholeFile(temp.path() / "no" / "such", "bytes"), ENOENT);
}

TEST(WholeRead, MissingFileOrFolderGivesNothing) {
    TempFolder temp;
    EXPECT_FALSE(readWholeFile(temp.path() / "missing.json"));
    EXPECT_FALSE(readWholeFile(temp.path()));
    // Large enough to show that content far beyond a few bytes comes back complete.
    std::string big(100000, 'x');
    ASSERT_TRUE(writeFileAtomic(temp.path() / "big", big));
    EXPECT_EQ(contentOf(temp.path() / "big"), big);
}

}  // namespace
}  // namespace stallora::platform::storage

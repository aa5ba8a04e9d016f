// The documents folder stops taking writes in the middle of play: a full disk or a folder made
// read-only. A level ends all the same: every old file stays whole, the game goes on with what it
// meant to save, one console line says why, and once the disk takes writes again the next save
// brings the file up to date. Where the test may mount one, the folder is a real 64 KiB tmpfs;
// elsewhere the refusal is injected into the save.
#include <gmock/gmock.h>

#include <sys/mount.h>

#include <fstream>

#include "common/console_catcher.h"
#include "platform/storage/file_io.h"
#include "level/results_fixture.h"

namespace stallora::level::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

enum class DiskFault { Full, ReadOnly };

class DocumentsFaultTest : public ResultsTest, public ::testing::WithParamInterface<DiskFault> {
protected:
    void SetUp() override {
        ResultsTest::SetUp();
        mounted_ = ::mount("tmpfs", disk_.path().c_str(), "tmpfs", 0, "size=64k,mode=0700") == 0;
        platform::storage::setDocumentsFolder(disk_.path() / "documents");
    }
    void TearDown() override {
        platform::storage::setWriteFailureHook(nullptr);
        if (mounted_) ::umount2(disk_.path().c_str(), MNT_DETACH);
        ResultsTest::TearDown();
    }

    // The disk refuses writes from now on; the reason the console line gives.
    std::string breakDisk() {
        if (!mounted_) {
            platform::storage::setWriteFailureHook([](platform::storage::WriteStep) { return false; });
            return "Input/output error";
        }
        if (GetParam() == DiskFault::ReadOnly) {
            EXPECT_EQ(::mount("tmpfs", disk_.path().c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k"), 0);
            return "Read-only file system";
        }
        std::ofstream filler(disk_.path() / "filler", std::ios::binary);
        const std::string block(1024, 'x');
        while (filler.write(block.data(), block.size())) filler.flush();
        return "No space left on device";
    }
    void mendDisk() {
        platform::storage::setWriteFailureHook(nullptr);
        if (!mounted_) return;
        if (GetParam() == DiskFault::ReadOnly) {
            EXPECT_EQ(::mount("tmpfs", disk_.path().c_str(), "tmpfs", MS_REMOUNT, "size=64k"), 0);
        } else {
            fs::remove(disk_.path() / "filler");
        }
    }
    std::string bytesOf(const char* file) const {
        return platform::storage::readWholeFile(disk_.path() / "documents" / file).value_or("<missing>");
    }

    ::stallora::testing::TempFolder disk_;
    bool mounted_ = false;
};

TEST_P(DocumentsFaultTest, ALevelEndsWithEveryOldFileWholeAndTheSaveMadeLater) {
    game::Record settings = game::newSettingsRecord();
    settings.update({{"totalScore", 5000}, {"point", 3000}, {"scores", {700, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
                     {"highScore", 700}, {"submittedHighScore", 700}});
    saveSettings(settings);
    game::Record store = game::newStoreRecord();
    store["wok"] = true;
    ASSERT_TRUE(game::saveTable(store, game::kStoreFile));
    ASSERT_TRUE(game::saveTable({{"lang", "zhtw"}}, game::kLanguageFile));
    const char* files[] = {game::kSettingsFile, game::kStoreFile, game::kLanguageFile};
    std::map<std::string, std::string> before;
    for (const char* f : files) before[f] = bytesOf(f);

    const std::string why = breakDisk();
    stallora::testing::ConsoleCatcher console;
    endLevelAndShow(100);

    for (const char* f : files) EXPECT_EQ(bytesOf(f), before[f]) << f << " is whole, as it was";
    EXPECT_THAT(console.text(), HasSubstr("gameSettings.json could not be saved (" + why + ")"));
    ASSERT_NE(overlay(), nullptr) << "the results show all the same";
    EXPECT_TRUE(button("restart")->isEnabled());
    EXPECT_EQ(game::recordInt(game::currentRecord(game::kSettingsFile), "totalScore"), 5100)
        << "the game goes on with the totals it meant to save";
    for (const auto& entry : fs::directory_iterator(disk_.path() / "documents")) {
        EXPECT_NE(entry.path().filename().string().front(), '.') << "no temporary file is left: " << entry.path();
    }

    // The disk takes writes again: the shop's next purchase saves, and the owed save goes too.
    mendDisk();
    store["wok2"] = true;
    EXPECT_TRUE(game::saveTable(store, game::kStoreFile));
    game::Record saved = *game::loadTable(game::kSettingsFile);
    EXPECT_EQ(saved["totalScore"], 5100);
    EXPECT_EQ(saved["point"], 3010);
    EXPECT_EQ((*game::loadTable(game::kStoreFile))["wok2"], true);
}

INSTANTIATE_TEST_SUITE_P(Disks, DocumentsFaultTest, ::testing::Values(DiskFault::Full, DiskFault::ReadOnly),
                         [](const auto& info) { return info.param == DiskFault::Full ? "Full" : "ReadOnly"; });

}  // namespace
}  // namespace stallora::level::testing

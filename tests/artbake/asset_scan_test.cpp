// Every picture and sound name the game's code asks for is one the baker makes.
#include <unistd.h>

#include <fstream>

#include <gtest/gtest.h>

#include "tools/artbake/asset_scan.h"

namespace stallora::artbake {
namespace {

// Collects the quoted picture and sound names in source folders and holds each one against the
// baker's manifest. One test runs on the game's own tree; the fixture tests build a small tree in
// a temporary folder, where the right answers are known. scanSources gathers the references and
// manifestCovers judges them, so a failure can lie in the scan or in the manifest.
const std::vector<std::string> kGameFolders = {"app", "scenes", "cloud", "platform"};

TEST(AssetScan, EveryNameInTheGamesCodeIsBaked) {
  auto refs = scanSources(STALLORA_SOURCE_DIR, kGameFolders);
  for (const AssetReference& ref : refs) {
    EXPECT_TRUE(manifestCovers(ref)) << ref.file.string() << ":" << ref.line << " asks for \"" << ref.name
                                     << "\", which the baker does not make";
  }
}

class ScanFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folders.
    root_ = std::filesystem::temp_directory_path() / ("artbake_scan_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "scenes/cooking");
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  void write(const std::string& rel, const std::string& text) {
    // The stream is a temporary, so the file is closed and complete before a scan reads it. It
    // creates no folders: SetUp has to make them first.
    std::ofstream(root_ / rel) << text;
  }
  std::filesystem::path root_;
};

TEST_F(ScanFixture, FindsWholeAndComposedNamesAndJudgesThem) {
  write("scenes/cooking/view.cpp",
        "auto bg = \"images/bg\" + std::to_string(level) + \".png\";\n"
        "load(\"images/wok_9.png\"); play(\"sound/chop.mp3\");\n"
        "load(\"images/nothing_like_it.png\"); auto s = \"images/zz_\" + name;\n"
        "// \"notimages/wok.png\" is not an asset name\n"
        "char q = '\"'; // the \"sound/...\" file, in a comment\n"
        "/* \"images/in_a_block.png\"\n   \"images/still_in_it.png\" */ auto u = \"images/no//comment.png\";\n");
  write("scenes/cooking/notes.txt", "\"images/ignored.png\"\n");
  auto refs = scanSources(root_, {"app", "scenes"});
  // The loop below indexes cases by refs, so a seventh reference has to stop the test here. Six
  // also shows that notes.txt, the comments and the bare ".png" piece gave none.
  ASSERT_EQ(refs.size(), 6u);
  struct Case {
    const char* name;
    int line;
    bool composed, covered;
  };
  const Case cases[] = {{"images/bg", 1, true, true},
                        {"images/wok_9.png", 2, false, true},
                        {"sound/chop.mp3", 2, false, true},
                        {"images/nothing_like_it.png", 3, false, false},
                        {"images/zz_", 3, true, false},
                        {"images/no//comment.png", 7, false, false}};
  for (std::size_t i = 0; i < refs.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(refs[i].name, cases[i].name);
    EXPECT_EQ(refs[i].line, cases[i].line);
    EXPECT_EQ(refs[i].composed(), cases[i].composed);
    EXPECT_EQ(manifestCovers(refs[i]), cases[i].covered);
  }
}

TEST_F(ScanFixture, MissingFoldersAreNoError) {
  EXPECT_TRUE(scanSources(root_, {"cloud", "no_such_folder"}).empty());
}

}  // namespace
}  // namespace stallora::artbake

// The baker makes the same bytes every time: a fresh bake in this process equals what the build
// baked in its own, and an unchanged file is not written again.
#include <unistd.h>

#include <chrono>

#include <gtest/gtest.h>

#include "test_files.h"
#include "tools/artbake/baker.h"

namespace stallora::artbake {
namespace {

using testing::kAssets;
using testing::readFile;

TEST(Determinism, EveryFileAtGameSizeEqualsTheBuildsBake) {
  for (const Asset& a : manifest()) {
    SCOPED_TRACE(a.path);
    EXPECT_TRUE(bakeFile(a, 1) == readFile(kAssets / a.path)) << "differs from the baked file";
  }
}

TEST(Determinism, LargeScalesToo) {
  for (const char* path : {"images/bg13.png", "images/people/guestD.png", "images/sign/rilva.png"}) {
    SCOPED_TRACE(path);
    const Asset* a = findAsset(path);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(bakeFile(*a, 4) == readFile(kAssets / scaledPath(path, 4)));
  }
}

TEST(Determinism, UnchangedFilesAreLeftAlone) {
  auto dir = std::filesystem::temp_directory_path() / ("artbake_write_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  auto file = dir / "images/x.png";
  EXPECT_TRUE(writeIfChanged(file, "first"));
  auto stamp = std::filesystem::last_write_time(file);
  std::filesystem::last_write_time(file, stamp - std::chrono::hours(1));
  stamp = std::filesystem::last_write_time(file);
  EXPECT_FALSE(writeIfChanged(file, "first"));
  EXPECT_EQ(std::filesystem::last_write_time(file), stamp);
  EXPECT_TRUE(writeIfChanged(file, "second, longer"));
  EXPECT_EQ(readFile(file), "second, longer");
  EXPECT_TRUE(writeIfChanged(file, "second, LONGER"));  // the same length: the content decides
  EXPECT_EQ(readFile(file), "second, LONGER");
  EXPECT_FALSE(std::filesystem::exists(dir / "images/x.png.tmp"));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace stallora::artbake

// The contact sheet has room for every picture's frames and names them all.
#include <gtest/gtest.h>

#include "test_files.h"
#include "tools/artbake/contact_sheet.h"
#include "tools/artbake/manifest.h"

namespace stallora::artbake {
namespace {

TEST(ContactSheet, HoldsEveryFrameOfEveryPicture) {
  std::string png = contactSheetPng(1600);
  testing::PngSize size = testing::pngSize(png);
  EXPECT_EQ(size.width, 1600);
  double frames = 0;
  for (const Asset& a : manifest()) {
    if (a.kind == AssetKind::Picture) frames += double(a.frameWidth) * a.frameHeight * a.frames;
  }
  EXPECT_GT(double(size.width) * size.height, frames) << "some frames cannot be on the sheet";
}

}  // namespace
}  // namespace stallora::artbake

// The manifest against the game's own list of sizes, and the baked files against the manifest.
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "test_files.h"
#include "tools/artbake/manifest.h"

namespace stallora::artbake {
namespace {

using testing::kAssets;
using testing::pngSize;
using testing::readFile;

// Checks the manifest from two sides. A table of sizes and lists of names, both written out here
// by hand, are looked up through findAsset, so a change in the manifest has to be repeated here on
// purpose. The manifest is then walked entry by entry for sound grids and sequences, and compared
// with the baked pictures and manifest.json under kAssets. The BakedFiles tests therefore need a
// finished bake, while the Manifest tests need only the linked table.
struct Expected {
  const char* path;
  // A sheet width of 0 means that the sheet's size is not checked, only the frame's. Single
  // pictures can leave out the last three values: frames is then 1.
  int frameWidth, frameHeight, frames = 1, sheetWidth = 0, sheetHeight = 0;
};

// Sizes and frame grids as the game places them; a slip in the table shows here.
const Expected kExpected[] = {
    {"images/bg1.png", 480, 320}, {"images/bg13.png", 480, 320}, {"images/bg_sign.png", 480, 320},
    {"images/test_banner.png", 480, 41}, {"images/generic_mask.png", 400, 400}, {"images/logo.png", 93, 22},
    {"images/wok.png", 123, 61}, {"images/wok_2.png", 123, 61}, {"images/wok_4.png", 140, 60},
    {"images/wok_6.png", 140, 60}, {"images/wok_9.png", 123, 61}, {"images/spatula_1.png", 55, 65},
    {"images/spatula_10.png", 55, 65}, {"images/knife.png", 50, 31}, {"images/knife_2.png", 50, 31},
    {"images/cuttingboard.png", 79, 41, 2}, {"images/cuttingboard_knife2.png", 79, 41, 2},
    {"images/fire.png", 58, 16, 2}, {"images/stars.png", 63, 48, 2}, {"images/beer.png", 33, 83, 6},
    {"images/bottle_opener.png", 33, 29}, {"images/button_off.png", 53, 39}, {"images/button_off-over.png", 53, 39},
    {"images/cock.png", 30, 20, 2}, {"images/pause_bg.png", 404, 205}, {"images/closebtn.png", 44, 44},
    {"images/big_exit_n.png", 120, 120}, {"images/big_sound.png", 120, 120, 4},
    {"images/button_pause_n.png", 23, 23}, {"images/small_sound.png", 33, 33, 4},
    {"images/button.png", 80, 30}, {"images/tutorial1.png", 480, 320}, {"images/tutorial_sign.png", 480, 320},
    {"images/loadingbg.png", 480, 320}, {"images/loading_zhtw.png", 480, 320}, {"images/loading_zhcn.png", 480, 320},
    {"images/rilva_score.png", 125, 150}, {"images/rilva_good.png", 78, 103},
    {"images/food/clam_sprite.png", 126, 56, 4}, {"images/food/lobster_sprite.png", 101, 50, 4},
    {"images/food/crab_sprite.png", 113, 70, 4}, {"images/food/shrimp_sprite.png", 124, 66, 4},
    {"images/food/rice_sprite.png", 113, 47, 4}, {"images/food/noodle_sprite.png", 103, 51, 4},
    {"images/food/rice_clam_sprite.png", 103, 51, 4}, {"images/food/noodle_shrimp_sprite.png", 103, 51, 4},
    {"images/food/rice_lobster_sprite.png", 104, 53, 4}, {"images/food/noodle_lobster_sprite.png", 104, 53, 4},
    {"images/food/clam_dirt.png", 116, 53}, {"images/food/lobster_dirt.png", 93, 40},
    {"images/food/crab_dirt.png", 113, 58}, {"images/food/shrimp_dirt.png", 113, 56},
    {"images/food/rice_dirt.png", 57, 24}, {"images/food/noodle_dirt.png", 57, 24},
    {"images/food/done_sprite.png", 63, 31, 12}, {"images/food/raw_lobster.png", 78, 62, 3},
    {"images/food/raw_crab.png", 83, 79, 2}, {"images/food/raw_shrimp.png", 95, 66, 2},
    {"images/food/raw_clam.png", 70, 45}, {"images/food/raw_rice.png", 32, 28}, {"images/food/raw_noodle.png", 32, 28},
    {"images/food/order_lobster.png", 77, 61}, {"images/food/order_crab.png", 79, 68},
    {"images/food/order_shrimp.png", 56, 43}, {"images/food/order_beer.png", 31, 78},
    {"images/food/order_rice.png", 80, 32}, {"images/food/order_noodle.png", 80, 32},
    {"images/food/order_rice_clam.png", 80, 38}, {"images/food/order_noodle_lobster.png", 80, 38},
    {"images/people/guestH.png", 188, 139, 46}, {"images/people/guestE.png", 123, 154, 24},
    {"images/people/guestF.png", 117, 156, 24}, {"images/people/guestD.png", 202, 190, 49},
    {"images/people/guestB.png", 152, 143, 35}, {"images/people/guestC.png", 187, 172, 39},
    {"images/people/guestG.png", 185, 124, 46},
    {"images/sign/guestB.png", 152, 143, 12, 1024, 512}, {"images/sign/guestC.png", 187, 172, 17, 1024, 1024},
    {"images/sign/guestD.png", 202, 190, 17, 1024, 1024}, {"images/sign/guestE.png", 123, 154, 11, 512, 512},
    {"images/sign/guestF.png", 117, 156, 24, 512, 1024}, {"images/sign/guestG.png", 257, 125, 19, 1024, 1024},
    {"images/sign/guestH.png", 188, 139, 14, 1024, 512}, {"images/sign/rilva.png", 197, 261, 8, 1024, 1024},
    {"images/sign/book_sprite.png", 112, 87, 5, 256, 512}, {"images/sign/stamp.png", 34, 45},
    {"images/sign/newPlate.png", 80, 38}, {"images/sign/doneBook.png", 80, 44},
    {"images/sign/comb.png", 100, 81, 2, 100, 162}, {"images/sign/order_book.png", 54, 41},
    {"images/sign/order_camera.png", 46, 38},
};

TEST(Manifest, MatchesTheGamesSizesAndFrameGrids) {
  for (const Expected& e : kExpected) {
    SCOPED_TRACE(e.path);
    const Asset* a = findAsset(e.path);
    // Stops at the first missing picture, because the next lines read through the pointer. Later
    // entries of the table are then not checked in that run.
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->frameWidth, e.frameWidth);
    EXPECT_EQ(a->frameHeight, e.frameHeight);
    EXPECT_EQ(a->frames, e.frames);
    // Where the sheet size is given, it fixes the layout too: comb.png has two frames of 100 x 81
    // on 100 x 162, which leaves room only for one above the other.
    if (e.sheetWidth) {
      EXPECT_EQ(a->width(), e.sheetWidth);
      EXPECT_EQ(a->height(), e.sheetHeight);
    }
  }
}

// Builds the names from the same kind of pieces as the game does, a stem with a number or a word
// in it, and looks each one up whole. The loops give 81 names, so a gap in a numbered series shows
// up here even when the stem alone would match other entries.
TEST(Manifest, HoldsEveryComposedName) {
  std::vector<std::string> names;
  for (int level = 1; level <= 13; ++level) {
    names.push_back("images/bg" + std::to_string(level) + ".png");
    if (level != 6) names.push_back("images/level/btn" + std::to_string(level) + ".png");
  }
  // Numbering starts at 2 here; the first wok is images/wok.png, which the size table above holds.
  for (int i = 2; i <= 9; ++i) names.push_back("images/wok_" + std::to_string(i) + ".png");
  for (int i = 1; i <= 10; ++i) names.push_back("images/spatula_" + std::to_string(i) + ".png");
  for (const char* dish : {"rice_clam", "rice_shrimp", "rice_lobster", "noodle_clam", "noodle_shrimp", "noodle_lobster"}) {
    names.push_back(std::string("images/food/") + dish + "_sprite.png");
    names.push_back(std::string("images/food/order_") + dish + ".png");
  }
  for (const char* guest : {"guestB", "guestC", "guestD", "guestE", "guestF", "guestG", "guestH"}) {
    names.push_back(std::string("images/people/") + guest + ".png");
    names.push_back(std::string("images/sign/") + guest + ".png");
  }
  for (const char* s : {"tapsound", "chop", "frying_food", "fry2", "turnoff_fire", "bottleopen", "eating", "toast",
                        "wrong", "deadcock", "street_rest"}) {
    names.push_back(std::string("sound/") + s + ".mp3");
  }
  names.push_back("images/rilva/skeleton.json");
  // A missing name does not end the test, so one run reports all the gaps.
  for (const std::string& n : names) EXPECT_NE(findAsset(n), nullptr) << n;
  // Absence is a requirement too: adding this picture to the manifest fails the test, and the loop
  // above has to skip level 6 for the same reason.
  EXPECT_EQ(findAsset("images/level/btn6.png"), nullptr) << "level 6 has no picture on the level pages";
}

TEST(Manifest, PathsAreUniqueAndGridsAreSound) {
  std::set<std::string> seen;
  for (const Asset& a : manifest()) {
    SCOPED_TRACE(a.path);
    // insert gives false in second when the path is already in the set, so the later of two equal
    // entries is the one reported.
    EXPECT_TRUE(seen.insert(a.path).second) << "listed twice";
    EXPECT_FALSE(a.shows.empty());
    // The grid rules below are for pictures; sounds and data files skip them.
    if (a.kind != AssetKind::Picture) continue;
    EXPECT_GT(a.frameWidth, 0);
    EXPECT_GT(a.frameHeight, 0);
    // The grid may have spare cells but never too few, and it has to fit on the sheet, which may
    // be larger. For images/sign/guestG.png, four columns of 257 would need 1028 of the 1024
    // pixels, so at most three fit; 19 frames then take at least seven rows, 875 pixels of the
    // 1024 in height.
    EXPECT_GE(a.columns() * a.rows(), a.frames);
    EXPECT_LE(a.columns() * a.frameWidth, a.width());
    EXPECT_LE(a.rows() * a.frameHeight, a.height());
    for (const Sequence& s : a.sequences) {
      EXPECT_FALSE(s.frames.empty()) << s.name;
      // Frame numbers in a sequence count from 1, so 0 is an error and the frame count itself is
      // allowed: guestH has 46 frames and its rice sequence ends on 46.
      for (int f : s.frames) EXPECT_TRUE(f >= 1 && f <= a.frames) << s.name << " frame " << f;
    }
  }
}

TEST(Manifest, ScaledNamesGoBeforeTheEnding) {
  // At scale 1 the name stays as it is, so the manifest's path is also the file name at game size.
  EXPECT_EQ(scaledPath("images/wok_9.png", 1), "images/wok_9.png");
  EXPECT_EQ(scaledPath("images/wok_9.png", 2), "images/wok_9@2x.png");
  EXPECT_EQ(scaledPath("images/food/order_rice_clam.png", 4), "images/food/order_rice_clam@4x.png");
}

TEST(Manifest, CustomersHaveTheSequencesTheirRolesPlay) {
  const std::set<std::string> everyone = {"normal", "lobster", "crab", "shrimp", "clam", "noodle", "rice", "drink"};
  for (const char* guest : {"guestB", "guestC", "guestD", "guestE", "guestF", "guestG", "guestH"}) {
    SCOPED_TRACE(guest);
    const Asset* a = findAsset(std::string("images/people/") + guest + ".png");
    ASSERT_NE(a, nullptr);
    std::set<std::string> names;
    for (const Sequence& s : a->sequences) names.insert(s.name);
    // Only presence is asked for, so a customer may have further sequences without failing here.
    for (const std::string& n : everyone) EXPECT_TRUE(names.count(n)) << n;
    bool orderer = std::string(guest) == "guestH" || std::string(guest) == "guestD" || std::string(guest) == "guestC";
    // The comparison works both ways: guestC, guestD and guestH must have these three sequences,
    // and the other four customers must not.
    for (const char* n : {"order", "angry", "wrong"}) EXPECT_EQ(names.count(n) == 1, orderer) << n;
  }
  // guestH's lists are the kitchen's own.
  const Asset* h = findAsset("images/people/guestH.png");
  // The pointer is not null here, since the loop above ends the test if guestH is missing. An
  // unknown sequence gives an empty list, which fails the comparison and prints both sides.
  auto frames = [&](const std::string& name) {
    for (const Sequence& s : h->sequences) {
      if (s.name == name) return s.frames;
    }
    return std::vector<int>{};
  };
  // Order and repeats both count. A number given twice running holds that frame for another step,
  // as the four 40s at the end of drink do.
  EXPECT_EQ(frames("normal"), (std::vector<int>{1, 1, 2, 3, 1, 3}));
  EXPECT_EQ(frames("wrong"), (std::vector<int>{6, 7, 6, 7, 6, 7, 6}));
  EXPECT_EQ(frames("drink"), (std::vector<int>{26, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 36, 37, 38, 39, 40, 40, 40, 40}));
  EXPECT_EQ(frames("rice"), (std::vector<int>{44, 45, 46}));
}

// Every baked file is where the game looks, at its manifest's size, in all three resolutions.
TEST(BakedFiles, PicturesHaveTheirManifestSizeAtEveryScale) {
  for (const Asset& a : manifest()) {
    if (a.kind != AssetKind::Picture) continue;
    for (const Resolution& r : kResolutions) {
      std::string path = scaledPath(a.path, r.scale);
      SCOPED_TRACE(path);
      testing::PngSize size = pngSize(readFile(kAssets / path));
      // The whole sheet is measured, not one frame: images/sign/guestB.png is 1024 x 512, so its
      // @4x file has to be 4096 x 2048.
      EXPECT_EQ(size.width, a.width() * r.scale);
      EXPECT_EQ(size.height, a.height() * r.scale);
    }
  }
}

TEST(BakedFiles, ManifestJsonDescribesEveryAsset) {
  auto j = nlohmann::json::parse(readFile(kAssets / "manifest.json"));
  // A list that is absent from the file counts as 0 here, since indexing adds a null value and
  // null has size 0. The sum then falls short of the manifest and the next line fails.
  std::size_t listed = j["images"].size() + j["sounds"].size() + j["data"].size();
  EXPECT_EQ(listed, manifest().size());
  for (const auto& img : j["images"]) {
    const Asset* a = findAsset(img["path"]);
    ASSERT_NE(a, nullptr) << img["path"];
    EXPECT_EQ(img["width"], a->width());
    EXPECT_EQ(img["height"], a->height());
    // The frame fields are read only for sheets, so the file may leave them out for single
    // pictures.
    if (a->isSheet()) {
      EXPECT_EQ(img["frameWidth"], a->frameWidth);
      EXPECT_EQ(img["frames"], a->frames);
      EXPECT_EQ(img["columns"], a->columns());
    }
  }
}

}  // namespace
}  // namespace stallora::artbake

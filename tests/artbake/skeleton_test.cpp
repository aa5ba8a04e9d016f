// Rilva's skeleton file parses, names only pictures the baker makes, and its dance loops.
#include <algorithm>
#include <cstdint>
#include <map>
#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "test_files.h"
#include "tools/artbake/manifest.h"
#include "tools/artbake/skeleton_pose.h"

namespace stallora::artbake {
namespace {

// Reads the baked skeleton file and checks it first as data, then as a drawing. The data tests
// follow its links, from bone to parent, from slot to bone and picture, and from timeline to bone.
// The drawing tests pose it on a canvas through drawSkeletonPose and measure the pixels. Each test
// parses or draws afresh, so they share no state and can run in any order, but the bake has to
// come first.
nlohmann::json skeleton() {
  return nlohmann::json::parse(testing::readFile(testing::kAssets / "images/rilva/skeleton.json"));
}

TEST(Skeleton, BonesFormOneTreeParentsFirst) {
  auto j = skeleton();
  std::set<std::string> known;
  int roots = 0;
  for (const auto& b : j.at("bones")) {
    std::string name = b.at("name");
    // A bone enters known only after this check, so a parent that stands later in the list, or a
    // bone that names itself, fails. That also rules out cycles.
    if (b.contains("parent")) EXPECT_TRUE(known.count(b["parent"])) << name << " comes before its parent";
    else ++roots;
    for (const char* key : {"length", "x", "y", "rotation", "scaleX", "scaleY"}) EXPECT_TRUE(b.at(key).is_number()) << name;
    EXPECT_TRUE(known.insert(name).second) << name << " twice";
  }
  EXPECT_EQ(roots, 1);
  for (const char* joint : {"head", "torso", "upper_arm_l", "lower_arm_r", "hand_l", "upper_leg_r", "lower_leg_l"}) {
    EXPECT_TRUE(known.count(joint)) << joint;
  }
}

TEST(Skeleton, SlotsNameOnlyBakedPicturesOfTheirSize) {
  auto j = skeleton();
  std::set<std::string> bones;
  for (const auto& b : j["bones"]) bones.insert(b["name"]);
  // With no slots the loop would check nothing and the test would pass.
  ASSERT_FALSE(j.at("slots").empty());
  for (const auto& s : j["slots"]) {
    std::string name = s.at("attachment").at("name");
    SCOPED_TRACE(name);
    EXPECT_TRUE(bones.count(s.at("bone")));
    const Asset* a = findAsset("images/rilva/" + name + ".png");
    ASSERT_NE(a, nullptr) << "the skeleton names a picture the baker does not make";
    EXPECT_EQ(s["attachment"].at("width"), a->width());
    EXPECT_EQ(s["attachment"].at("height"), a->height());
  }
}

TEST(Skeleton, DanceLoopsForAFewSeconds) {
  auto j = skeleton();
  std::set<std::string> bones;
  for (const auto& b : j["bones"]) bones.insert(b["name"]);
  const auto& dance = j.at("animations").at("dance");
  double duration = dance.at("duration");
  EXPECT_GE(duration, 2.0);
  EXPECT_LE(duration, 10.0);
  int timelines = 0;
  for (const auto& [bone, channels] : dance.at("bones").items()) {
    EXPECT_TRUE(bones.count(bone)) << bone;
    for (const auto& [kind, keys] : channels.items()) {
      SCOPED_TRACE(bone + " " + kind);
      // Has to stop here on another kind, because values below reads x and y from whatever is not
      // a rotation.
      ASSERT_TRUE(kind == "rotate" || kind == "translate" || kind == "scale");
      ASSERT_GE(keys.size(), 2u);
      // Starting below zero lets a first key at time 0 pass the strict comparison; after that, two
      // keys at the same time fail.
      double last = -1;
      for (const auto& k : keys) {
        double t = k.at("time");
        EXPECT_GT(t, last);
        EXPECT_LE(t, duration);
        last = t;
        std::string curve = k.value("curve", "linear");
        EXPECT_TRUE(curve == "linear" || curve == "stepped") << curve;
      }
      EXPECT_EQ(keys.front()["time"], 0.0);
      EXPECT_EQ(keys.back()["time"], duration);
      // A loop: the pose at the end is the pose at the start.
      auto values = [&](const nlohmann::json& k) {
        return kind == "rotate" ? std::vector<double>{k["angle"]} : std::vector<double>{k["x"], k["y"]};
      };
      // Compares the numbers, not the pose they give: a rotation from 0 to 360 would fail although
      // it ends where it began.
      EXPECT_EQ(values(keys.front()), values(keys.back()));
      ++timelines;
    }
  }
  EXPECT_GE(timelines, 8) << "the dance should move arms, legs, torso and head";
}

}  // namespace
}  // namespace stallora::artbake

namespace stallora::artbake {
namespace {

struct Box {
  // Starts inside out, so the first covered pixel sets all four sides. If nothing is drawn, bottom
  // stays at -1 and the checks on the figure's height fail.
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

// Poses the skeleton with its root at (200, 380) of a 400 x 400 canvas; returns the drawn box.
Box posedBox(const std::string& animation, double seconds, std::vector<std::uint32_t>* pixels = nullptr) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 400, 400);
  cairo_t* cr = cairo_create(s);
  cairo_translate(cr, 200, 380);
  drawSkeletonPose(cr, testing::readFile(testing::kAssets / "images/rilva/skeleton.json"), animation, seconds);
  cairo_destroy(cr);
  // Cairo has to finish pending drawing before the pixels are read directly from memory.
  cairo_surface_flush(s);
  Box b;
  for (int y = 0; y < 400; ++y) {
    auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s));
    for (int x = 0; x < 400; ++x) {
      // Stored before the alpha test, so each call adds all 160000 pixels and two drawings can be
      // compared place by place.
      if (pixels) pixels->push_back(row[x]);
      // Alpha is the top byte; pixels less than about half opaque, such as soft edges, do not
      // widen the box.
      if ((row[x] >> 24) < 128) continue;
      b.left = std::min(b.left, x);
      b.right = std::max(b.right, x);
      b.top = std::min(b.top, y);
      b.bottom = std::max(b.bottom, y);
    }
  }
  cairo_surface_destroy(s);
  return b;
}

TEST(Skeleton, BindPoseStandsOnItsRoot) {
  Box b = posedBox("", 0);
  EXPECT_NEAR(b.bottom, 380, 12) << "the feet should stand at the root";
  EXPECT_GT(b.bottom - b.top, 250) << "a whole figure, head to feet";
  EXPECT_LT(b.bottom - b.top, 380);
  EXPECT_LT(b.right - b.left, 200) << "parts should not fly apart";
  // The middle of the box may lie between 180 and 220, around the root's 200.
  EXPECT_NEAR((b.left + b.right) / 2.0, 200, 20);
}

TEST(Skeleton, DanceMovesAndComesBackToItsStart) {
  std::vector<std::uint32_t> start, middle, end;
  posedBox("dance", 0, &start);
  posedBox("dance", 1.0, &middle);
  posedBox("dance", 4.0, &end);  // one whole loop later
  EXPECT_NE(start, middle);
  // Equal to the last pixel, so the dance's length has to divide 4 seconds evenly; a changed
  // duration needs a changed time above.
  EXPECT_EQ(start, end);
}

}  // namespace
}  // namespace stallora::artbake

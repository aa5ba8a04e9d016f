// Rilva's dancing skeleton: the part pictures and the skeleton file. The file format:
//   bones: name, parent, length, x, y (in the parent's frame), rotation (degrees, clockwise on a
//          y-down screen), scaleX, scaleY; a bone's own x axis runs along it.
//   slots: name, bone, attachment {name (picture "images/rilva/" + name + ".png"), x, y,
//          rotation, width, height}, drawn in the listed order.
//   animations: name -> {duration (s), bones: name -> {rotate: [{time, angle, curve}],
//          translate: [{time, x, y, curve}], scale: [{time, x, y, curve}]}}; values are added to
//          (scale: multiplied with) the bind pose; curve "linear" or "stepped".
#include <cmath>

#include <nlohmann/json.hpp>

#include "art.h"
#include "draw.h"
#include "rilva.h"

namespace stallora::artbake {

namespace {
const Rgb kJacket = hex(0xFBFBF7), kSkin = hex(0xF4CFAE), kTrousers = hex(0x2D3A5E), kShoe = hex(0x3A2A20);

// A limb picture: drawn standing up, its joint at the top.
void limb(cairo_t* cr, double w, double h, Rgb fill, double taper) {
  cairo_move_to(cr, w * 0.5 - w * 0.45, w * 0.45);
  cairo_curve_to(cr, w * 0.05, 0, w * 0.95, 0, w * 0.95, w * 0.45);
  cairo_line_to(cr, w * 0.5 + w * 0.45 * taper, h - w * 0.4 * taper);
  cairo_curve_to(cr, w * 0.5 + w * 0.45 * taper, h - 1, w * 0.5 - w * 0.45 * taper, h - 1, w * 0.5 - w * 0.45 * taper,
                 h - w * 0.4 * taper);
  cairo_close_path(cr);
  fillOutlined(cr, fill);
}
}  // namespace

const std::vector<RilvaPart>& rilvaParts() {
  static const std::vector<RilvaPart> parts = {
      {"head", 76, 84},      {"torso", 92, 112},    {"upper_arm_l", 28, 62}, {"upper_arm_r", 28, 62},
      {"lower_arm_l", 26, 58}, {"lower_arm_r", 26, 58}, {"hand_l", 26, 26},   {"hand_r", 26, 26},
      {"upper_leg_l", 34, 72}, {"upper_leg_r", 34, 72}, {"lower_leg_l", 40, 84}, {"lower_leg_r", 40, 84}};
  return parts;
}

void paintRilvaPart(cairo_t* cr, std::string_view part) {
  if (part == "head") {
    drawRilvaHead(cr, 38, 44, 34, 0, 0.7);
    // A small chef's cap for the dance.
    blob(cr, 38, 10, 24, 10, palette::white);
    box(cr, 22, 10, 32, 10, 3, palette::white);
  } else if (part == "torso") {
    limb(cr, 92, 112, kJacket, 0.85);
    for (int row = 0; row < 3; ++row) {
      for (int side = -1; side <= 1; side += 2) blob(cr, 46 + side * 12, 38 + row * 20, 3, 3, palette::steel);
    }
    box(cr, 26, 2, 40, 14, 7, palette::red);
    polygonPath(cr, {48, 12, 62, 40, 52, 42});
    fillOutlined(cr, palette::red);
    box(cr, 8, 96, 76, 14, 4, kTrousers);
  } else if (part.starts_with("upper_arm")) {
    limb(cr, 28, 62, kJacket, 0.85);
  } else if (part.starts_with("lower_arm")) {
    limb(cr, 26, 58, kJacket, 0.8);
    box(cr, 3, 46, 20, 10, 3, palette::red);  // the cuff
  } else if (part.starts_with("hand")) {
    blob(cr, 13, 13, 11, 11.5, kSkin);
    highlight(cr, 9, 8, 4, 2.5, 0.3);
  } else if (part.starts_with("upper_leg")) {
    limb(cr, 34, 72, kTrousers, 0.9);
  } else if (part.starts_with("lower_leg")) {
    limb(cr, 30, 70, kTrousers, 0.85);
    box(cr, 1, 66, 38, 16, 7, kShoe);
  }
}

std::string rilvaSkeletonJson() {
  using nlohmann::ordered_json;
  ordered_json bones = ordered_json::array();
  auto bone = [&](const char* name, const char* parent, double length, double x, double y, double rotation) {
    ordered_json b{{"name", name}};
    if (parent) b["parent"] = parent;
    b["length"] = length;
    b["x"] = x;
    b["y"] = y;
    b["rotation"] = rotation;
    b["scaleX"] = 1;
    b["scaleY"] = 1;
    bones.push_back(b);
  };
  // The root stands between the feet; the hips sit 150 above; limbs hang down from their joints.
  bone("root", nullptr, 0, 0, 0, 0);
  bone("hips", "root", 10, 0, -150, -90);
  bone("torso", "hips", 100, 0, 0, 0);
  bone("head", "torso", 70, 102, 0, 0);
  for (int side = -1; side <= 1; side += 2) {
    const char* s = side < 0 ? "_l" : "_r";
    std::string upper = "upper_arm" + std::string(s), lower = "lower_arm" + std::string(s), hand = "hand" + std::string(s);
    std::string thigh = "upper_leg" + std::string(s), shin = "lower_leg" + std::string(s);
    bone(upper.c_str(), "torso", 56, 88, side * 40, 180 + side * 12);
    bone(lower.c_str(), upper.c_str(), 52, 56, 0, -side * 10);
    bone(hand.c_str(), lower.c_str(), 20, 54, 0, 0);
    bone(thigh.c_str(), "hips", 66, 0, side * 18, 180 - side * 4);
    bone(shin.c_str(), thigh.c_str(), 70, 66, 0, side * 4);
  }
  ordered_json slots = ordered_json::array();
  auto slot = [&](const std::string& part, const std::string& boneName, double x, double rotation) {
    for (const RilvaPart& p : rilvaParts()) {
      if (p.name == part) {
        slots.push_back({{"name", part}, {"bone", boneName},
                         {"attachment", {{"name", part}, {"x", x}, {"y", 0}, {"rotation", rotation},
                                         {"width", p.width}, {"height", p.height}}}});
      }
    }
  };
  // Back to front: the far arm and leg first, the near ones over the torso.
  slot("upper_arm_l", "upper_arm_l", 26, -90);
  slot("lower_arm_l", "lower_arm_l", 24, -90);
  slot("hand_l", "hand_l", 8, -90);
  slot("upper_leg_l", "upper_leg_l", 32, -90);
  slot("lower_leg_l", "lower_leg_l", 38, -90);
  slot("upper_leg_r", "upper_leg_r", 32, -90);
  slot("lower_leg_r", "lower_leg_r", 38, -90);
  slot("torso", "torso", 52, 90);
  slot("head", "head", 36, 90);
  slot("upper_arm_r", "upper_arm_r", 26, -90);
  slot("lower_arm_r", "lower_arm_r", 24, -90);
  slot("hand_r", "hand_r", 8, -90);

  // "dance": a four-second loop of two beats a second: the hips bounce, the torso sways, the
  // arms wave in turn and the knees bend with the bounce. The last key equals the first.
  const double d = 4;
  auto keys = [](std::initializer_list<double> values, double duration, const char* curve) {
    ordered_json k = ordered_json::array();
    std::size_t n = values.size(), i = 0;
    for (double v : values) {
      k.push_back({{"time", duration * double(i) / double(n - 1)}, {"angle", v}, {"curve", curve}});
      ++i;
    }
    return k;
  };
  ordered_json anim;
  anim["duration"] = d;
  ordered_json& b = anim["bones"];
  ordered_json bounce = ordered_json::array();
  for (int i = 0; i <= 16; ++i) {
    bounce.push_back({{"time", d * i / 16.0}, {"x", (i % 4 == 1 ? 6 : i % 4 == 3 ? -6 : 0)}, {"y", i % 2 ? 8 : 0}, {"curve", "linear"}});
  }
  b["hips"]["translate"] = bounce;
  b["torso"]["rotate"] = keys({0, 6, 0, -6, 0, 6, 0, -6, 0}, d, "linear");
  b["head"]["rotate"] = keys({0, -8, 0, 8, 0, -8, 0, 8, 0}, d, "linear");
  b["upper_arm_l"]["rotate"] = keys({0, 40, 120, 40, 0, -10, 0, -10, 0}, d, "linear");
  b["lower_arm_l"]["rotate"] = keys({0, 30, 60, 30, 0, 10, 0, 10, 0}, d, "linear");
  b["upper_arm_r"]["rotate"] = keys({0, 10, 0, 10, 0, -40, -120, -40, 0}, d, "linear");
  b["lower_arm_r"]["rotate"] = keys({0, -10, 0, -10, 0, -30, -60, -30, 0}, d, "linear");
  b["hand_l"]["rotate"] = keys({0, 20, -20, 20, 0, 20, -20, 20, 0}, d, "linear");
  b["hand_r"]["rotate"] = keys({0, -20, 20, -20, 0, -20, 20, -20, 0}, d, "linear");
  ordered_json knees = ordered_json::array(), kneesR = ordered_json::array();
  for (int i = 0; i <= 16; ++i) {
    knees.push_back({{"time", d * i / 16.0}, {"angle", i % 2 ? -14 : 0}, {"curve", "linear"}});
    kneesR.push_back({{"time", d * i / 16.0}, {"angle", i % 2 ? 14 : 0}, {"curve", "linear"}});
  }
  b["upper_leg_l"]["rotate"] = knees;
  b["upper_leg_r"]["rotate"] = kneesR;
  ordered_json shins = ordered_json::array(), shinsR = ordered_json::array();
  for (int i = 0; i <= 16; ++i) {
    shins.push_back({{"time", d * i / 16.0}, {"angle", i % 2 ? 22 : 0}, {"curve", "linear"}});
    shinsR.push_back({{"time", d * i / 16.0}, {"angle", i % 2 ? -22 : 0}, {"curve", "linear"}});
  }
  b["lower_leg_l"]["rotate"] = shins;
  b["lower_leg_r"]["rotate"] = shinsR;
  // A wink on the beat: the head scales a touch, stepped.
  b["head"]["scale"] = ordered_json::array({{{"time", 0}, {"x", 1}, {"y", 1}, {"curve", "stepped"}},
                                            {{"time", 2}, {"x", 1.06}, {"y", 1.06}, {"curve", "stepped"}},
                                            {{"time", 2.25}, {"x", 1}, {"y", 1}, {"curve", "stepped"}},
                                            {{"time", d}, {"x", 1}, {"y", 1}, {"curve", "stepped"}}});
  ordered_json root;
  root["skeleton"] = {{"name", "rilva"}, {"width", 200}, {"height", 320}};
  root["bones"] = bones;
  root["slots"] = slots;
  root["animations"]["dance"] = anim;
  return root.dump(1) + "\n";
}

}  // namespace stallora::artbake

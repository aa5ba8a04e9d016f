// Posing the skeleton.
#include "skeleton_pose.h"

#include <cmath>
#include <map>

#include <nlohmann/json.hpp>

#include "art.h"

namespace stallora::artbake {

namespace {

using nlohmann::json;

// The value of a timeline at time t: linear between keys, or held for stepped keys.
std::vector<double> sample(const json& keys, double t, const std::vector<std::string>& fields) {
  // The keys must be in ascending time and there must be at least one, since front() of an empty
  // array is undefined.
  std::vector<double> out;
  const json* a = &keys.front();
  const json* b = a;
  // Leaves a on the last key at or before t and b on the first key after it. Before the first key
  // or past the last one both point at the same key, so its value is held.
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i]["time"].get<double>() <= t) a = &keys[i];
    if (keys[i]["time"].get<double>() > t) {
      b = &keys[i];
      break;
    }
    b = &keys[i];
  }
  double ta = (*a)["time"], tb = (*b)["time"];
  // With keys at 0 and 0.5 s and t = 0.125, f is 0.25. The tb <= ta test also keeps the division
  // away from zero.
  double f = (a == b || a->value("curve", "linear") == "stepped" || tb <= ta) ? 0 : (t - ta) / (tb - ta);
  for (const std::string& name : fields) {
    double va = (*a)[name], vb = (*b)[name];
    out.push_back(va + (vb - va) * f);
  }
  return out;
}

}  // namespace

void drawSkeletonPose(cairo_t* cr, const std::string& skeletonJson, const std::string& animation, double seconds) {
  json j = json::parse(skeletonJson);
  const json* anim = nullptr;
  // An unknown animation name falls back to the bind pose, just as an empty one does.
  if (!animation.empty() && j["animations"].contains(animation)) anim = &j["animations"][animation];
  // The remainder makes the animation loop: 2.5 s into a 2 s animation is posed at 0.5 s.
  double t = anim ? std::fmod(seconds, (*anim)["duration"].get<double>()) : 0;

  cairo_matrix_t origin;
  cairo_get_matrix(cr, &origin);
  // Finished matrices by bone name. A parent must come before its children in the file, or at()
  // below throws.
  std::map<std::string, cairo_matrix_t> world;
  for (const json& b : j["bones"]) {
    std::string name = b["name"];
    double x = b["x"], y = b["y"], rot = b["rotation"], sx = b["scaleX"], sy = b["scaleY"];
    if (anim && (*anim)["bones"].contains(name)) {
      const json& ch = (*anim)["bones"][name];
      // Rotation and translation keys are offsets added to the bind pose, while scale keys are
      // factors on it.
      if (ch.contains("rotate")) rot += sample(ch["rotate"], t, {"angle"})[0];
      if (ch.contains("translate")) {
        auto v = sample(ch["translate"], t, {"x", "y"});
        x += v[0];
        y += v[1];
      }
      if (ch.contains("scale")) {
        auto v = sample(ch["scale"], t, {"x", "y"});
        sx *= v[0];
        sy *= v[1];
      }
    }
    cairo_matrix_t m = b.contains("parent") ? world.at(b["parent"]) : origin;
    // Cairo applies the newest step to a point first, so points are scaled, then rotated, then
    // moved. Another order would let the scale stretch the bone's own offset.
    cairo_matrix_translate(&m, x, y);
    cairo_matrix_rotate(&m, rot * M_PI / 180);
    cairo_matrix_scale(&m, sx, sy);
    world[name] = m;
  }
  // Slots are painted in file order, so later ones cover earlier ones.
  for (const json& s : j["slots"]) {
    const json& att = s["attachment"];
    double w = att["width"], h = att["height"];
    cairo_save(cr);
    cairo_set_matrix(cr, &world.at(s["bone"]));
    cairo_translate(cr, att["x"].get<double>(), att["y"].get<double>());
    cairo_rotate(cr, att["rotation"].get<double>() * M_PI / 180);
    // Puts the centre of the w by h box, not its corner, at the attachment's position, so the
    // rotation above turns the part about its middle.
    cairo_translate(cr, -w / 2, -h / 2);
    paintRilvaPart(cr, att["name"].get<std::string>());
    cairo_restore(cr);
  }
  cairo_set_matrix(cr, &origin);
}

}  // namespace stallora::artbake

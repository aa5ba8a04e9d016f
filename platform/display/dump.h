// The dump: the display tree as one stable JSON object, for tests and the headless driver
// (object keys are written sorted, so dumps of equal trees are equal text).
//   {"scene": NAME, "time": MS, "textureMemory": BYTES, "root": NODE, "tilt": {"xGravity",
//    "yGravity", "zGravity"}} (the driver's dumps: textureMemory, the bytes of textures held,
//    pictures and drawn texts; tilt when there is a reading)
//   NODE = {"kind", "name"/"id" (when set), the kind's own fields ("image", "text", "sequence",
//           "frame"), "x", "y", "width", "height" (screen bounds: centre and size, stage units
//           from the stage centre), "visible", "alpha", "enabled", "children" (groups, front-most last)}
#pragma once

#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/clock.h"
#include "platform/display/node.h"

namespace stallora::platform {

nlohmann::json dumpNode(const Node& node);
nlohmann::json dumpStage(const std::string& scene, Millis time, const Node& root);
nlohmann::json dumpStage(const std::string& scene, Millis time, std::size_t textureMemory, const Node& root);
// The driver's dumps add the tilt reading: {"xGravity", "yGravity", "zGravity"} in g.
nlohmann::json dumpTilt(double xGravity, double yGravity, double zGravity);

}  // namespace stallora::platform

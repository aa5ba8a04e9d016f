// The dump: the display tree as one stable JSON object, for tests and the headless driver.
// Fields keep the order below, so dumps read and diff well.
//   {"scene": NAME, "time": MS, "root": NODE}
//   NODE = {"kind", "name"/"id" (when set), the kind's own fields ("image", "text", "sequence",
//           "frame"), "x", "y", "width", "height" (screen bounds: centre and size, stage units
//           from the stage centre), "visible", "alpha", "enabled", "children" (groups, front-most last)}
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "platform/clock.h"
#include "platform/display/node.h"

namespace stallora::platform {

nlohmann::ordered_json dumpNode(const Node& node);
nlohmann::ordered_json dumpStage(const std::string& scene, Millis time, const Node& root);

}  // namespace stallora::platform

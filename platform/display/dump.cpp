/*
 * Turns a display tree into JSON by walking it from a node down through its groups, back-most
 * child first. Each node reports its measured stage bounds rather than its raw x and y, and
 * coordinates, sizes and opacity are rounded. The stage dumps wrap that tree with the scene name
 * and the time.
 */
#include "platform/display/dump.h"

#include <cmath>

namespace stallora::platform {

namespace {
// Two decimals, and whole numbers as integers, so dumps read (and compare) simply.
nlohmann::json number(double v) {
    double r = std::round(v * 100) / 100;
    if (r == 0) r = 0;  // no "-0"
    // Rounding comes first, so 3.14159 gives 3.14 while 7.001 gives the integer 7. The upper limit
    // keeps the value within what a long long can hold.
    if (std::abs(r - std::round(r)) < 1e-9 && std::abs(r) < 1e15) return static_cast<long long>(std::llround(r));
    return r;
}
}  // namespace

nlohmann::json dumpNode(const Node& node) {
    nlohmann::json out = nlohmann::json::object();
    out["kind"] = node.kind();
    if (!node.name.empty()) out["name"] = node.name;
    if (!node.id.empty()) out["id"] = node.id;
    node.describe(out);
    Bounds b = node.contentBounds();
    // This is the centre of the box whatever the reference point is: an unrotated 10 by 4 node
    // directly on the stage, with its top left at (0, 0), reports x 5 and y 2.
    Point c = b.centre();
    out["x"] = number(c.x);
    out["y"] = number(c.y);
    out["width"] = number(b.width());
    out["height"] = number(b.height());
    out["visible"] = node.isVisible;
    out["alpha"] = number(node.alpha);
    out["enabled"] = node.enabled;
    if (auto* group = dynamic_cast<const Group*>(&node)) {
        nlohmann::json children = nlohmann::json::array();
        for (const auto& child : group->children()) children.push_back(dumpNode(*child));
        out["children"] = std::move(children);
    }
    return out;
}

nlohmann::json dumpStage(const std::string& scene, Millis time, const Node& root) {
    return {{"scene", scene}, {"time", time}, {"root", dumpNode(root)}};
}

nlohmann::json dumpStage(const std::string& scene, Millis time, std::size_t textureMemory, const Node& root) {
    nlohmann::json out = dumpStage(scene, time, root);
    out["textureMemory"] = textureMemory;
    out["version"] = STALLORA_VERSION;
    return out;
}

nlohmann::json dumpTilt(double xGravity, double yGravity, double zGravity) {
    return {{"xGravity", number(xGravity)}, {"yGravity", number(yGravity)}, {"zGravity", number(zGravity)}};
}

}  // namespace stallora::platform

// What a player reads in a dump of the stage (the headless driver's "dump" form): the boxes of the
// visible texts, buttons and fields, each taken whole (a button with its label inside), and the
// texts inside lists. Layout tests compare these boxes with each other and with the ad banner.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/geometry.h"

namespace stallora::testing {

// A dump file as the driver wrote it; a missing or broken file reads as a discarded value.
inline nlohmann::json readJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

struct DumpedBox {
    std::string kind, key, text;  // key: the node's name, else its id
    platform::Bounds bounds;
};

inline platform::Bounds dumpedBounds(const nlohmann::json& node) {
    platform::Bounds b;
    double x = node.value("x", 0.0), y = node.value("y", 0.0);
    double w = node.value("width", 0.0) / 2, h = node.value("height", 0.0) / 2;
    b.add(platform::Point{x - w, y - h});
    b.add(platform::Point{x + w, y + h});
    return b;
}

inline DumpedBox dumpedBox(const nlohmann::json& node) {
    std::string key = node.value("name", std::string());
    if (key.empty()) key = node.value("id", std::string());
    std::string text = node.contains("text") && node["text"].is_string() ? node["text"].get<std::string>() : "";
    return {node.value("kind", std::string()), key, text, dumpedBounds(node)};
}

// The first node, in dump order, whose name or id is `key`; nullptr when there is none.
inline const nlohmann::json* findDumpedNode(const nlohmann::json& node, const std::string& key) {
    if (node.value("name", std::string()) == key || node.value("id", std::string()) == key) return &node;
    if (node.contains("children"))
        for (const auto& child : node["children"])
            if (const nlohmann::json* found = findDumpedNode(child, key)) return found;
    return nullptr;
}

inline std::optional<DumpedBox> findDumped(const nlohmann::json& node, const std::string& key) {
    const nlohmann::json* found = findDumpedNode(node, key);
    return found ? std::optional<DumpedBox>(dumpedBox(*found)) : std::nullopt;
}

// The boxes read on screen below `node`: hidden or transparent subtrees and those named in `skip`
// (the ad banner, say) left out, texts without words too.
inline void readableBoxes(const nlohmann::json& node, std::vector<DumpedBox>& out,
                          const std::vector<std::string>& skip = {"adBanner"}) {
    if (!node.value("visible", true) || node.value("alpha", 1.0) <= 0) return;
    DumpedBox box = dumpedBox(node);
    for (const std::string& s : skip)
        if (!s.empty() && box.key == s) return;
    if (box.kind == "button" || box.kind == "field" || (box.kind == "text" && !box.text.empty())) {
        out.push_back(box);
        return;
    }
    if (node.contains("children"))
        for (const auto& child : node["children"]) readableBoxes(child, out, skip);
}

// Overlapping, not merely touching.
inline bool boxesOverlap(const platform::Bounds& a, const platform::Bounds& b) {
    return a.xMin < b.xMax && b.xMin < a.xMax && a.yMin < b.yMax && b.yMin < a.yMax;
}

inline std::string describeBox(const DumpedBox& b) {
    return b.kind + " " + (b.key.empty() ? "\"" + b.text + "\"" : b.key);
}

// What a player could not read whole in the boxes read below `root` (`read`, taken from it): each
// one under the ad banner when a banner shows, each pair that overlaps. Empty when all is clear.
inline std::vector<std::string> layoutFaults(const nlohmann::json& root, const std::vector<DumpedBox>& read) {
    std::vector<std::string> faults;
    if (auto banner = findDumped(root, "adBanner"))
        for (const DumpedBox& box : read)
            if (boxesOverlap(box.bounds, banner->bounds)) faults.push_back(describeBox(box) + " under the banner");
    for (std::size_t i = 0; i < read.size(); ++i)
        for (std::size_t j = i + 1; j < read.size(); ++j)
            if (boxesOverlap(read[i].bounds, read[j].bounds))
                faults.push_back(describeBox(read[i]) + " overlaps " + describeBox(read[j]));
    return faults;
}

}  // namespace stallora::testing

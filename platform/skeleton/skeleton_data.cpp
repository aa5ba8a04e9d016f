/*
 * Reads skeleton JSON into plain structs and samples the resulting timelines. readSkeletonData
 * finds and loads the file, and parseSkeletonData builds bones first, because slots and animations
 * refer to them by name and are stored with bone indices. Broken bones or slots refuse the whole
 * skeleton, while optional values of the wrong type fall back to defaults. Lengths are scaled once
 * here, so sampleKeys and its callers work with final units.
 */
#include "platform/skeleton/skeleton_data.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/render/assets.h"

namespace stallora::platform::skeleton {

namespace {
using nlohmann::json;

// A missing key and a value of another type both give the fallback; whole numbers are converted to
// double.
double number(const json& object, const char* key, double fallback) {
    auto it = object.find(key);
    return it != object.end() && it->is_number() ? it->get<double>() : fallback;
}

std::string text(const json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Says which fields a key is read from and what they default to: 0 for turns and moves, which are
// added, and 1 for scales, which multiply.
enum class Channel { Rotate, Translate, Scale };

// Keys of one channel, sorted by time. Translations are lengths and take the file's scale; a
// scale key without a value keeps the size.
std::vector<Key> readKeys(const json& keys, Channel channel, double scale) {
    std::vector<Key> out;
    if (!keys.is_array()) return out;
    for (const json& k : keys) {
        if (!k.is_object()) continue;
        Key key;
        key.time = number(k, "time", 0);
        switch (channel) {
            case Channel::Rotate: key.x = number(k, "angle", 0); break;
            case Channel::Translate:
                key.x = number(k, "x", 0) * scale;
                key.y = number(k, "y", 0) * scale;
                break;
            case Channel::Scale:
                key.x = number(k, "x", 1);
                key.y = number(k, "y", 1);
                break;
        }
        // Any curve other than "stepped", or none, counts as linear.
        key.curve = text(k, "curve") == "stepped" ? Curve::Stepped : Curve::Linear;
        out.push_back(key);
    }
    // Sorting is a precondition of the binary search in sampleKeys and of taking the last key as
    // the latest. The stable sort keeps keys with equal times in file order.
    std::stable_sort(out.begin(), out.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    return out;
}

// Accepts a null error, so callers that want no message can leave it out.
bool fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}
}  // namespace

int SkeletonData::findBone(const std::string& boneName) const {
    for (std::size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == boneName) return int(i);
    return -1;
}

// The pointer leads into the animations vector, so adding animations or destroying the data can
// leave it dangling.
const Animation* SkeletonData::findAnimation(const std::string& animationName) const {
    for (const auto& a : animations)
        if (a.name == animationName) return &a;
    return nullptr;
}

std::optional<SkeletonData> parseSkeletonData(const std::string& jsonText, double scale, std::string* error) {
    // The false turns exceptions off: bad JSON comes back as a discarded value, which the next
    // check catches.
    json root = json::parse(jsonText, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        fail(error, "the skeleton is not a JSON object");
        return std::nullopt;
    }
    SkeletonData data;
    if (auto it = root.find("skeleton"); it != root.end() && it->is_object()) {
        data.name = text(*it, "name");
        data.width = number(*it, "width", 0) * scale;
        data.height = number(*it, "height", 0) * scale;
    }
    const json& bones = root.contains("bones") ? root["bones"] : json::array();
    if (!bones.is_array() || bones.empty()) {
        fail(error, "the skeleton has no bones");
        return std::nullopt;
    }
    for (const json& b : bones) {
        BoneData bone;
        bone.name = b.is_object() ? text(b, "name") : "";
        // An entry that is not an object gets an empty name and is refused here too. The bone is
        // not in the list yet, so a match means an earlier bone has the same name.
        if (bone.name.empty() || data.findBone(bone.name) >= 0) {
            fail(error, "a bone without a name, or one named twice: \"" + bone.name + "\"");
            return std::nullopt;
        }
        if (std::string parent = text(b, "parent"); !parent.empty()) {
            // Only bones already read can be found, so a parent's index is always lower than its
            // child's, and a bone cannot be its own parent. Skeleton::updateWorldTransform relies
            // on this to finish in one pass. A bone without a parent keeps -1, and several such
            // roots are accepted.
            bone.parent = data.findBone(parent);
            if (bone.parent < 0) {
                fail(error, "the bone \"" + bone.name + "\" comes before its parent \"" + parent + "\"");
                return std::nullopt;
            }
        }
        bone.length = number(b, "length", 0) * scale;
        bone.x = number(b, "x", 0) * scale;
        bone.y = number(b, "y", 0) * scale;
        bone.rotation = number(b, "rotation", 0);
        bone.scaleX = number(b, "scaleX", 1);
        bone.scaleY = number(b, "scaleY", 1);
        data.bones.push_back(bone);
    }
    if (auto it = root.find("slots"); it != root.end() && it->is_array()) {
        for (const json& s : *it) {
            if (!s.is_object()) continue;
            SlotData slot;
            slot.name = text(s, "name");
            // A slot that names no bone also fails, since no bone has an empty name.
            slot.bone = data.findBone(text(s, "bone"));
            if (slot.bone < 0) {
                fail(error, "the slot \"" + slot.name + "\" hangs on an unknown bone");
                return std::nullopt;
            }
            // An attachment without a name is dropped and the slot stays, showing nothing.
            if (auto a = s.find("attachment"); a != s.end() && a->is_object() && !text(*a, "name").empty()) {
                slot.attachment = AttachmentData{text(*a, "name"), number(*a, "x", 0) * scale,
                                                 number(*a, "y", 0) * scale, number(*a, "rotation", 0),
                                                 number(*a, "width", 0) * scale, number(*a, "height", 0) * scale};
            }
            data.slots.push_back(slot);
        }
    }
    if (auto it = root.find("animations"); it != root.end() && it->is_object()) {
        for (const auto& [name, a] : it->items()) {
            if (!a.is_object()) continue;
            Animation animation;
            animation.name = name;
            animation.duration = std::max(0.0, number(a, "duration", 0));
            if (auto bs = a.find("bones"); bs != a.end() && bs->is_object()) {
                for (const auto& [boneName, channels] : bs->items()) {
                    int bone = data.findBone(boneName);
                    if (bone < 0 || !channels.is_object()) continue;  // keys of a bone this skeleton lacks
                    BoneTimeline timeline;
                    timeline.bone = bone;
                    if (channels.contains("rotate")) timeline.rotate = readKeys(channels["rotate"], Channel::Rotate, scale);
                    if (channels.contains("translate")) timeline.translate = readKeys(channels["translate"], Channel::Translate, scale);
                    if (channels.contains("scale")) timeline.scale = readKeys(channels["scale"], Channel::Scale, scale);
                    // Stretches the duration to the latest key: a file duration of 1 with a last
                    // key at 1.5 becomes 1.5. Otherwise Skeleton::apply would wrap or hold the
                    // time before that key was reached.
                    for (const auto* keys : {&timeline.rotate, &timeline.translate, &timeline.scale})
                        if (!keys->empty()) animation.duration = std::max(animation.duration, keys->back().time);
                    animation.bones.push_back(std::move(timeline));
                }
            }
            data.animations.push_back(std::move(animation));
        }
    }
    return data;
}

std::optional<SkeletonData> readSkeletonData(const std::string& assetName, double scale, std::string* error) {
    auto path = findAsset(assetName);
    if (!path) {
        fail(error, "no skeleton file " + assetName);
        return std::nullopt;
    }
    std::ifstream in(*path, std::ios::binary);
    std::ostringstream textIn;
    textIn << in.rdbuf();
    // A file that could not be opened ends here. An empty one goes on and is refused by the parser
    // as not being a JSON object.
    if (!in && !in.eof()) {
        fail(error, "cannot read " + *path);
        return std::nullopt;
    }
    return parseSkeletonData(textIn.str(), scale, error);
}

Key sampleKeys(const std::vector<Key>& keys, double time) {
    // The default key is all zeros, which would shrink a bone to nothing if used as a scale, so
    // Skeleton::apply skips empty channels before sampling.
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front();
    if (time >= keys.back().time) return keys.back();
    // Finds the first key later than time. The two early returns rule out both ends, so next and
    // the key before it exist. When several keys share a time, the last of them becomes a.
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](double t, const Key& k) { return t < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    if (a.curve == Curve::Stepped || b.time <= a.time) return {time, a.x, a.y, a.curve};
    // With x 10 at time 1 and x 30 at time 3, time 1.5 gives f = 0.25 and x = 15. Angles are
    // blended as plain numbers, so going from 350 to 10 passes through 180 and does not take the
    // short way round.
    double f = (time - a.time) / (b.time - a.time);
    return {time, a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.curve};
}

}  // namespace stallora::platform::skeleton

// A skeleton file as read: bones in a tree (parents first), slots that hang one picture each on
// a bone, and named animations that move the bones over time. The file is JSON:
//   bones: [{name, parent?, length, x, y, rotation, scaleX, scaleY}]   (x, y in the parent's
//          frame; rotation in degrees, clockwise on screen; a bone's own x axis runs along it)
//   slots: [{name, bone, attachment?: {name, x, y, rotation, width, height}}]  (drawn in order)
//   animations: {NAME: {duration, bones: {BONE: {rotate: [{time, angle, curve}],
//                translate: [{time, x, y, curve}], scale: [{time, x, y, curve}]}}}}
// Animated values add to the bind pose (scales multiply it); a key's curve is "linear" to the
// next key or "stepped" (held until it).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace stallora::platform::skeleton {

struct BoneData {
    std::string name;
    int parent = -1;  // index of the parent bone, -1 for the root
    double length = 0, x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct AttachmentData {
    std::string name;  // the picture's name, turned into a file by the skeleton's picture hook
    double x = 0, y = 0, rotation = 0, width = 0, height = 0;
};

struct SlotData {
    std::string name;
    int bone = 0;
    std::optional<AttachmentData> attachment;  // a slot without one shows nothing
};

enum class Curve { Linear, Stepped };

struct Key {
    double time = 0;     // seconds
    double x = 0, y = 0; // rotate keys keep their angle in x
    Curve curve = Curve::Linear;
};

// The keys of one bone; any of the three may be empty.
struct BoneTimeline {
    int bone = 0;
    std::vector<Key> rotate, translate, scale;
};

struct Animation {
    std::string name;
    double duration = 0;  // seconds
    std::vector<BoneTimeline> bones;
};

struct SkeletonData {
    std::string name;
    double width = 0, height = 0;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<Animation> animations;

    int findBone(const std::string& name) const;  // -1 when absent
    const Animation* findAnimation(const std::string& name) const;
};

// Reads skeleton JSON text at a scale: every position, length and picture size is multiplied by
// it (angles, scales and times are not). Nothing, with `error` set, when the text is not a
// skeleton: bad JSON, a bone before its parent or of an unknown parent, a slot on an unknown bone.
std::optional<SkeletonData> parseSkeletonData(const std::string& json, double scale, std::string* error = nullptr);
// Reads a skeleton file from the asset folders ("images/rilva/skeleton.json").
std::optional<SkeletonData> readSkeletonData(const std::string& assetName, double scale, std::string* error = nullptr);

// The value of a timeline at `time`: the first key's before it, the last key's after it, linear
// or stepped between. `y` is interpolated too (ignored for rotations).
Key sampleKeys(const std::vector<Key>& keys, double time);

}  // namespace stallora::platform::skeleton

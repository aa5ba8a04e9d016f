// A skeleton of pictures: a display group with one picture per visible attachment, posed by
// its bones. Posing is two steps, as in every skeletal runtime: set the bones' local pose (the
// bind pose, then animations applied at a time), then update the world transform, which places
// and turns every picture where its bone now is.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/geometry.h"
#include "platform/display/node.h"
#include "platform/display/shapes.h"
#include "platform/skeleton/skeleton_data.h"

namespace stallora::platform::skeleton {

// A bone's current local pose (in its parent's frame) and its world transform (in the
// skeleton group's units), as of the last updateWorldTransform.
struct BonePose {
    double x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    Affine world;
};

// The picture file of an attachment by its name ("head" -> "images/rilva/head.png"); an empty
// answer shows nothing for that attachment.
using PictureHook = std::function<std::string(const std::string& attachmentName)>;

class Skeleton {
public:
    // Builds the skeleton's group in `parent`, in its bind pose with the world transform updated.
    Skeleton(std::shared_ptr<const SkeletonData> data, Group& parent, const PictureHook& pictureOf);

    const SkeletonData& data() const { return *data_; }
    // The group that holds the pictures; move it to place the skeleton (its origin is the root).
    Handle<Group> group() const { return group_; }

    // Mirrors the whole skeleton around its root (applied by updateWorldTransform).
    bool flipX = false, flipY = false;

    // Every bone back to its pose in the file.
    void setToBindPose();
    // Sets the animated bones to the bind pose plus the animation at `seconds`; with `loop` the
    // time wraps around the animation's duration, else it holds at the end.
    void apply(const Animation& animation, double seconds, bool loop);
    // Works out every bone's world transform and moves the pictures there.
    void updateWorldTransform();

    const BonePose& bone(int index) const { return poses_[std::size_t(index)]; }
    // The bone by name, or nullptr.
    const BonePose* findBone(const std::string& name) const;
    // The picture shown for a slot, or an empty handle.
    Handle<Image> picture(const std::string& slotName) const;

private:
    std::shared_ptr<const SkeletonData> data_;
    Handle<Group> group_;
    std::vector<BonePose> poses_;
    std::vector<Handle<Image>> pictures_;  // one per slot, empty when the slot shows nothing
};

}  // namespace stallora::platform::skeleton

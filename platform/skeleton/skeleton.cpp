/*
 * Turns bone poses into placed pictures. The constructor makes one picture entry per slot; after
 * that a frame sets local poses with setToBindPose or apply, then calls updateWorldTransform,
 * without which nothing moves on screen. Poses run parallel to the data's bones and pictures to
 * its slots, so the same index serves both sides of each pair.
 */
#include "platform/skeleton/skeleton.h"

#include <cmath>

#include "platform/display/display.h"

namespace stallora::platform::skeleton {

namespace {
constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;

// Puts a node where a transform takes its centre: position, turn and scales (skeletons here have
// no skew, so the decomposition is exact).
void placeAt(Node& node, const Affine& m) {
    node.x = m.tx;
    node.y = m.ty;
    double sx = std::hypot(m.a, m.b);
    node.rotation = std::atan2(m.b, m.a) * kDegreesPerRadian;
    node.xScale = sx;
    // The signed determinant carries a mirror into yScale. With only flipX set, an unturned bone
    // of scale 1 gives sx 1, a rotation of half a turn and yScale -1, which together equal a flip
    // in x. A width scale near zero would make the division blow up, so yScale becomes 0.
    node.yScale = sx > 1e-12 ? m.determinant() / sx : 0;
}
}  // namespace

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data, Group& parent, const PictureHook& pictureOf)
    : data_(std::move(data)), group_(newGroup(parent)), poses_(data_->bones.size()) {
    group_->name = data_->name.empty() ? "skeleton" : data_->name;
    for (const SlotData& slot : data_->slots) {
        Handle<Image> picture;
        if (slot.attachment && pictureOf) {
            std::string file = pictureOf(slot.attachment->name);
            if (!file.empty()) {
                picture = newImage(*group_, file, slot.attachment->width, slot.attachment->height);
                picture->name = slot.name;
            }
        }
        // Pushed even when empty, to keep pictures_ in step with the slots.
        pictures_.push_back(picture);
    }
    setToBindPose();
    updateWorldTransform();
}

void Skeleton::setToBindPose() {
    for (std::size_t i = 0; i < poses_.size(); ++i) {
        const BoneData& b = data_->bones[i];
        poses_[i].x = b.x;
        poses_[i].y = b.y;
        poses_[i].rotation = b.rotation;
        poses_[i].scaleX = b.scaleX;
        poses_[i].scaleY = b.scaleY;
    }
}

void Skeleton::apply(const Animation& animation, double seconds, bool loop) {
    // With a duration of 2, looping turns 5 into 1 and -0.5 into 1.5, because fmod keeps the sign.
    // Without looping, 5 is held at 2, and a negative time samples the first key.
    double t = seconds;
    if (loop && animation.duration > 0) {
        t = std::fmod(seconds, animation.duration);
        if (t < 0) t += animation.duration;
    } else if (t > animation.duration) {
        t = animation.duration;
    }
    // Values start from the bind pose, not the current one, so repeated calls do not add up.
    // Channels without keys keep what they had: after switching animations, call setToBindPose
    // first to clear leftovers.
    for (const BoneTimeline& timeline : animation.bones) {
        if (timeline.bone < 0 || std::size_t(timeline.bone) >= poses_.size()) continue;
        const BoneData& bind = data_->bones[std::size_t(timeline.bone)];
        BonePose& pose = poses_[std::size_t(timeline.bone)];
        if (!timeline.rotate.empty()) pose.rotation = bind.rotation + sampleKeys(timeline.rotate, t).x;
        if (!timeline.translate.empty()) {
            Key k = sampleKeys(timeline.translate, t);
            pose.x = bind.x + k.x;
            pose.y = bind.y + k.y;
        }
        if (!timeline.scale.empty()) {
            Key k = sampleKeys(timeline.scale, t);
            pose.scaleX = bind.scaleX * k.x;
            pose.scaleY = bind.scaleY * k.y;
        }
    }
}

void Skeleton::updateWorldTransform() {
    Affine root = Affine::scaling(flipX ? -1 : 1, flipY ? -1 : 1);
    for (std::size_t i = 0; i < poses_.size(); ++i) {
        BonePose& pose = poses_[i];
        int parent = data_->bones[i].parent;  // parents come first, so theirs is already done
        const Affine& base = parent >= 0 ? poses_[std::size_t(parent)].world : root;
        // Read from the right: the bone scales, then turns, then moves within its parent's frame.
        pose.world = base * Affine::translation(pose.x, pose.y) * Affine::rotationDegrees(pose.rotation) *
                     Affine::scaling(pose.scaleX, pose.scaleY);
    }
    for (std::size_t i = 0; i < pictures_.size(); ++i) {
        Image* picture = pictures_[i].get();
        if (!picture) continue;
        const SlotData& slot = data_->slots[i];
        // The attachment is surely there, since the constructor makes a picture only for a slot
        // that has one.
        const AttachmentData& a = *slot.attachment;
        placeAt(*picture, poses_[std::size_t(slot.bone)].world * Affine::translation(a.x, a.y) *
                              Affine::rotationDegrees(a.rotation));
    }
}

// The pointer leads into poses_, so it must not outlive the skeleton, and later updates show
// through it.
const BonePose* Skeleton::findBone(const std::string& name) const {
    int i = data_->findBone(name);
    return i >= 0 ? &poses_[std::size_t(i)] : nullptr;
}

Handle<Image> Skeleton::picture(const std::string& slotName) const {
    for (std::size_t i = 0; i < pictures_.size(); ++i)
        if (data_->slots[i].name == slotName) return pictures_[i];
    return {};
}

}  // namespace stallora::platform::skeleton

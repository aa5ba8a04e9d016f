/*
 * Loads a skeleton, builds it into a group and poses it afresh on each frame event. load must come
 * before build, which does nothing without data; start then registers frame, which moves the dance
 * clock on and applies the animation at that time. stop ends the calls but keeps the clock and the
 * last frame time, so after a later start the first frame catches up the whole pause in one step.
 */
#include "scenes/menus/rilva_dance.h"

#include "platform/log.h"
#include "platform/runtime.h"

namespace stallora::menus {

namespace {
using namespace platform;
}  // namespace

bool RilvaDance::load(double scale) {
    std::string error;
    auto data = skeleton::readSkeletonData(kRilvaSkeleton, scale, &error);
    danceClock_ = 0;
    previousFrame_ = 0;
    if (!data) {
        consoleLine("skeleton: " + error);
        data_.reset();
        dance_ = nullptr;
        return false;
    }
    data_ = std::make_shared<const skeleton::SkeletonData>(std::move(*data));
    // Points into `data_`, so the two are replaced together; frame tests it for null before
    // applying it.
    dance_ = data_->findAnimation(kDanceAnimation);
    return true;
}

void RilvaDance::build(Group& parent, double x, double y) {
    if (!data_) return;
    skeleton_ = std::make_unique<skeleton::Skeleton>(
        data_, parent, [](const std::string& name) { return std::string(kRilvaPictures) + name + ".png"; });
    skeleton_->group()->name = "rilva";
    skeleton_->group()->x = x;
    skeleton_->group()->y = y;
    skeleton_->flipX = false;
    skeleton_->setToBindPose();
    skeleton_->updateWorldTransform();
}

void RilvaDance::start() {
    // Only one id is kept, so an earlier listener has to go first or stop could no longer remove
    // it.
    stop();
    listener_ = runtime().frames.add([this](const FrameEvent& f) { frame(f.time); });
}

void RilvaDance::stop() {
    if (listener_ == kNoListener) return;
    // The runtime may already be gone when this runs, so it is looked up and tested.
    if (Runtime* rt = Runtime::current()) rt->frames.remove(listener_);
    listener_ = kNoListener;
}

void RilvaDance::frame(Millis now) {
    // Milliseconds to seconds: after load, frames at 2500 and 2516 bring the clock to 2.5 and then
    // 2.516. It moves on even when no skeleton has been built.
    danceClock_ += double(now - previousFrame_) / 1000.0;
    previousFrame_ = now;
    if (!skeleton_ || !skeleton_->group()) return;
    if (dance_) skeleton_->apply(*dance_, danceClock_, true);
    skeleton_->updateWorldTransform();
}

}  // namespace stallora::menus

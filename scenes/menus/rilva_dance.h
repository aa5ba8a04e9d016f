// Rilva dancing on the main menu: her skeleton from "images/rilva/skeleton.json" at the menu's
// scale, each attachment's picture "images/rilva/" + name + ".png", and the "dance" animation
// played on from a clock that each frame advances by the time since the frame before.
#pragma once

#include <memory>

#include "platform/clock.h"
#include "platform/listeners.h"
#include "platform/skeleton/skeleton.h"

namespace stallora::menus {

inline constexpr const char* kRilvaSkeleton = "images/rilva/skeleton.json";
inline constexpr const char* kRilvaPictures = "images/rilva/";
inline constexpr const char* kDanceAnimation = "dance";

class RilvaDance {
public:
    // Reads the skeleton data and finds the dance; the dance clock starts at 0 and the time of the
    // "previous frame" at 0, so the first frame advances by all the time since the app started.
    // False (and no Rilva) when the file cannot be read.
    bool load(double scale);
    // Builds her in `parent` at (x, y), unflipped, in the bind pose.
    void build(platform::Group& parent, double x, double y);
    // The per-frame dance, from a listener of the current owner (the scene).
    void start();
    void stop();
    // One frame at the clock's time `now`: advance, apply the dance looping, update the world.
    void frame(platform::Millis now);

    double danceClock() const { return danceClock_; }
    const platform::skeleton::Skeleton* skeleton() const { return skeleton_.get(); }

private:
    std::shared_ptr<const platform::skeleton::SkeletonData> data_;
    std::unique_ptr<platform::skeleton::Skeleton> skeleton_;
    const platform::skeleton::Animation* dance_ = nullptr;
    double danceClock_ = 0;
    platform::Millis previousFrame_ = 0;
    platform::ListenerId listener_ = platform::kNoListener;
};

}  // namespace stallora::menus

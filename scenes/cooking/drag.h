// One-finger dragging of a kitchen object: it comes to the front, takes the touch focus and keeps
// its offset to the finger; the drop is handed to the view, which may glide it back.
#pragma once

#include <functional>
#include <memory>

#include "platform/display/node.h"
#include "platform/tweens.h"
#include "scenes/cooking/collision.h"

namespace stallora::cooking {

struct DragHooks {
    std::function<bool()> canStart;          // false: the touch is not taken (paused, not draggable)
    std::function<void(platform::Node&)> began;  // after it has come to the front
    std::function<void(platform::Node&)> moved;  // after it has followed the finger
    std::function<void(platform::Node&)> dropped;
};

class Drag {
public:
    // Glides the object to (x, y) in 500 ms with an exponential ease-out; `done` runs at the end.
    void glideTo(double x, double y, std::function<void()> done = {});
    // Puts it there at once, stopping a glide.
    void jumpTo(double x, double y);
    void stop();

private:
    friend std::shared_ptr<Drag> makeDraggable(platform::Handle<platform::Node>, DragHooks);
    platform::Handle<platform::Node> node_;
    DragHooks hooks_;
    double offsetX_ = 0, offsetY_ = 0;
    platform::TweenId glide_ = platform::kNoTween;
    bool dragging_ = false;
};

// Gives the object its touch listener; the returned Drag lives as long as the listener does.
std::shared_ptr<Drag> makeDraggable(platform::Handle<platform::Node> node, DragHooks hooks);

// The way back of a refused drop: 500 ms to (x, y), exponential ease-out.
platform::TweenParams glideParams(double x, double y);

// The object's screen rectangle, as the drop rules test it.
Rect screenRect(const platform::Node& node);

}  // namespace stallora::cooking

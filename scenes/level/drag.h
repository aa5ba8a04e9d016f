// One-finger dragging of a level's object: it comes to the front, takes the touch focus and keeps
// its offset to the finger; the drop is handed to the view, which may glide it back. Given a lift
// layer, the object is moved into it while in the hand and while gliding home, so that it passes
// over everything else, and goes back to its place in the tree when it lands. A rider (the burnt
// mark of a wok food) goes wherever the object goes, always just in front of it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/display/node.h"
#include "platform/display/shapes.h"
#include "platform/tweens.h"
#include "scenes/level/collision.h"

namespace stallora::level {

struct DragHooks {
    std::function<bool()> canStart;          // false: the touch is not taken (paused, not draggable)
    std::function<void(platform::Node&)> began;  // after it has come to the front
    std::function<void(platform::Node&)> moved;  // after it has followed the finger
    std::function<void(platform::Node&)> dropped;
    // Asked at each touch begin: what rides on the object this time (nullptr: nothing). It must
    // live in the object's own group.
    std::function<platform::Node*()> rider;
};

// A refused drop glides back in this time, with an exponential ease-out.
inline constexpr int kGlideMs = 500;

class Drag : public std::enable_shared_from_this<Drag> {
public:
    // Glides the object to (x, y) in 500 ms with an exponential ease-out; `done` runs at the end,
    // once the object is back in its own group. (x, y) are in that group's units.
    void glideTo(double x, double y, std::function<void()> done = {});
    // Puts it there at once, back in its own group, stopping a glide.
    void jumpTo(double x, double y);
    // Takes it out of the hand when its touches are taken away mid-drag: it jumps to (x, y).
    void letGo(double x, double y);
    void stop();
    // Whether the object is in the lift layer now (in the hand or gliding home).
    bool lifted() const { return static_cast<bool>(home_); }

private:
    friend std::shared_ptr<Drag> makeDraggable(platform::Handle<platform::Node>, DragHooks,
                                               platform::Handle<platform::Group>);
    bool gliding() const;
    void lift();
    void land();
    // The rider at the object's place, in front of it, in the object's group.
    void carryRider();

    platform::Handle<platform::Node> rider_;
    double riderDx_ = 0, riderDy_ = 0;  // the rider's offset from the object
    platform::TweenId riderGlide_ = platform::kNoTween;
    platform::Handle<platform::Node> node_;
    DragHooks hooks_;
    double offsetX_ = 0, offsetY_ = 0;
    platform::TweenId glide_ = platform::kNoTween;
    bool dragging_ = false;
    // Where the object lives when not lifted: its group, the sibling just in front of it (the
    // surer mark when others come and go) and its index there (past the end when it was in front).
    platform::Handle<platform::Group> layer_;
    platform::Handle<platform::Group> home_;
    platform::Handle<platform::Node> homeNext_;
    std::size_t homeIndex_ = 0;
};

// Gives the object its touch listener; the returned Drag lives as long as the listener does.
// With `liftInto`, the object is drawn in that group from touch begin until it lands.
std::shared_ptr<Drag> makeDraggable(platform::Handle<platform::Node> node, DragHooks hooks,
                                    platform::Handle<platform::Group> liftInto = {});

// The way back of a refused drop: 500 ms to (x, y), exponential ease-out.
platform::TweenParams glideParams(double x, double y);

// The object's screen rectangle, as the drop rules test it.
Rect screenRect(const platform::Node& node);

// A drop zone on the stage, invisible: it only judges where things land.
platform::Handle<platform::Rect> newDropZone(platform::Group& parent, std::string name, const Rect& rect);

}  // namespace stallora::level

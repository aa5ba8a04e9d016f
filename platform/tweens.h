// Tweens: move a display object's x, y, rotation, alpha, xScale and yScale to target values over
// time on the virtual clock, with a delay, an easing and a completion callback.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "platform/clock.h"
#include "platform/display/node.h"
#include "platform/easing.h"
#include "platform/owner.h"

namespace stallora::platform {

using TweenId = std::uint64_t;
inline constexpr TweenId kNoTween = 0;

struct TweenParams {
    Millis time = 500;
    Millis delay = 0;
    Easing easing = easing::linear;
    std::optional<double> x, y, rotation, alpha, xScale, yScale;
    // Runs once the target holds its final values; not when the tween is cancelled or its
    // target removed.
    std::function<void(Node&)> onComplete;
};

class TweenService {
public:
    explicit TweenService(const Clock& clock) : clock_(clock) {}

    // Starts values moving from where they are when the delay ends.
    TweenId to(Handle<Node> target, TweenParams params, OwnerId owner = kCurrentOwner);
    // Cancelling an absent or finished tween does nothing; the object keeps its current values.
    void cancel(TweenId id);
    void cancelOwned(OwnerId owner);
    void cancelAll();
    void pause(TweenId id);
    void resume(TweenId id);
    bool active(TweenId id) const { return tweens_.count(id) != 0; }
    std::size_t count() const { return tweens_.size(); }

    // Applies every tween at the clock's time and completes those that have reached their end.
    void update();

private:
    struct Values {
        double x, y, rotation, alpha, xScale, yScale;
    };
    struct Tween {
        Handle<Node> target;
        TweenParams params;
        OwnerId owner;
        Millis start;  // when the motion (after the delay) begins
        bool begun = false;
        Values from{};
        bool isPaused = false;
        Millis pausedAt = 0;
    };
    static Values read(const Node& n);
    static void apply(Node& n, const Tween& t, double eased);

    const Clock& clock_;
    std::map<TweenId, Tween> tweens_;
    TweenId lastId_ = kNoTween;
};

}  // namespace stallora::platform

#include "platform/input/tilt.h"

#include <algorithm>
#include <cmath>

namespace stallora::platform {

namespace {
constexpr int kMaxReadingsPerFrame = 10;  // a stalled loop does not flood the listeners

double zFor(double x, double y) { return -std::sqrt(std::max(0.0, 1 - x * x - y * y)); }

// A reading from where gravity pulls on the game's landscape screen (x right, y down, length
// up to 1): the screen's x runs along the device's -y, its y along the device's -x.
TiltEvent fromScreenGravity(double sx, double sy) {
    double length = std::hypot(sx, sy);
    if (length > 1) {
        sx /= length;
        sy /= length;
    }
    return {-sy, -sx, zFor(sx, sy), 0};
}
}  // namespace

void Tilt::setRate(double perSecond) {
    rate_ = std::clamp(perSecond, 1.0, 100.0);
    nextDue_ = clock_.now() + interval();
}

void Tilt::setScriptedReading(double xGravity, double yGravity, std::optional<double> zGravity) {
    form_ = TiltForm::Scripted;
    scripted_ = TiltEvent{xGravity, yGravity, zGravity ? *zGravity : zFor(xGravity, yGravity), 0};
}

void Tilt::setArrow(ArrowKey key, bool held) { arrows_[int(key)] = held; }

void Tilt::setStick(double x, double y) {
    stickX_ = std::clamp(x, -1.0, 1.0);
    stickY_ = std::clamp(y, -1.0, 1.0);
}

std::optional<TiltEvent> Tilt::reading() const {
    std::optional<TiltEvent> out;
    if (form_ == TiltForm::Scripted) {
        out = scripted_;
    } else if (std::hypot(stickX_, stickY_) > kStickDeadZone) {
        out = fromScreenGravity(stickX_, stickY_);
    } else {
        double sx = double(arrows_[int(ArrowKey::Right)]) - double(arrows_[int(ArrowKey::Left)]);
        double sy = double(arrows_[int(ArrowKey::Down)]) - double(arrows_[int(ArrowKey::Up)]);
        if (sx == 0 && sy == 0) sy = 1;  // held upright
        double length = std::hypot(sx, sy);
        out = fromScreenGravity(sx / length, sy / length);
    }
    if (out) out->time = clock_.now();
    return out;
}

void Tilt::update() {
    Millis now = clock_.now();
    std::optional<TiltEvent> current = reading();
    // Without a listener or a reading there is nothing to deliver; the rhythm starts again later.
    if (!current || listeners.size() == 0) {
        nextDue_.reset();
        return;
    }
    if (!nextDue_) nextDue_ = now + interval();
    int delivered = 0;
    while (*nextDue_ <= now && delivered < kMaxReadingsPerFrame) {
        TiltEvent e = *current;
        e.time = *nextDue_;
        listeners.dispatch(e);
        *nextDue_ += interval();
        ++delivered;
    }
    if (*nextDue_ <= now) nextDue_ = now + interval();
}

Millis Tilt::interval() const { return std::max<Millis>(1, Millis(std::lround(1000.0 / rate_))); }

void Tilt::reset() {
    scripted_.reset();
    for (bool& held : arrows_) held = false;
    stickX_ = stickY_ = 0;
    rate_ = kDefaultRate;
    nextDue_.reset();
}

}  // namespace stallora::platform

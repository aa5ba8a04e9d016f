/*
 * Keeps at most one busy view on show for the current runtime, with a frame listener that turns
 * its ring by the run's clock. Showing it either reuses the view or builds one and records the
 * view, the listener and the runtime in one static State; hiding it undoes these. That State
 * outlives a runtime, so each entry point compares the recorded runtime with the current one
 * before relying on it.
 */
#include "platform/controls/busy_indicator.h"

#include <cmath>

#include "platform/display/display.h"
#include "platform/owner.h"
#include "platform/runtime.h"

namespace stallora::platform::controls {

namespace {
constexpr const char* kName = "busyIndicator";
constexpr int kSpokes = 12;
constexpr double kRadius = 14;
constexpr double kTurnMs = 1000;  // one full turn, in steps of one spoke
constexpr Color kShade{0, 0, 0, 60};
constexpr Color kSpoke{255, 255, 255, 255};

class BusyView : public Group {
public:
    BusyView(double screenWidth, double screenHeight) {
        shade_ = newRect(*this, screenWidth, screenHeight, kShade);
        auto& ring = emplace<Group>();
        ring.name = "ring";
        for (int i = 0; i < kSpokes; ++i) {
            double angle = 360.0 * i / kSpokes;
            auto spoke = newRect(ring, 3, 8, kSpoke);
            double rad = angle * M_PI / 180;
            // Spoke 0 lands at (0, -14) and spoke 3 at (14, 0); turning each by its own angle
            // makes it point outwards.
            spoke->x = std::sin(rad) * kRadius;
            spoke->y = -std::cos(rad) * kRadius;
            spoke->rotation = angle;
            // Fades from 0.25 at spoke 0 to 1 at spoke 11, which gives the ring a visible
            // direction.
            spoke->alpha = 0.25 + 0.75 * i / (kSpokes - 1);
        }
        ring_ = Handle<Group>(&ring);
    }
    const char* kind() const override { return "busy"; }
    // A shade that listens makes the wait modal: nothing behind it hears a touch. Without
    // listeners, touches go on to whatever lies under it.
    void setTouches(BusyTouches touches) {
        if (!shade_) return;
        // Clearing both first lets a later call switch a modal shade back to letting touches
        // through.
        shade_->touchListener = nullptr;
        shade_->tapListener = nullptr;
        if (touches == BusyTouches::PassThrough) return;
        shade_->touchListener = [](const TouchEvent&) { return true; };
        shade_->tapListener = [](const TapEvent&) { return true; };
    }
    // Turns in whole spokes, like a phone's indicator.
    void turnTo(Millis time) {
        // At 1250 ms the remainder is 250, a quarter turn, so 3 spokes of 30 degrees give 90.
        if (ring_) ring_->rotation = 360.0 / kSpokes * std::floor(double(time % Millis(kTurnMs)) / kTurnMs * kSpokes);
    }

private:
    Handle<Rect> shade_;
    Handle<Group> ring_;
};

struct State {
    Handle<BusyView> view;
    ListenerId frames = 0;
    Runtime* runtime = nullptr;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

void showBusyIndicator(BusyTouches touches) {
    Runtime& rt = runtime();
    State& s = state();
    // A view recorded for another runtime is not reused; a new one is built on this stage.
    if (s.view && s.runtime == &rt) {
        s.view->setTouches(touches);
        // Nodes added since the first call may lie above it.
        s.view->toFront();
        return;
    }
    const ContentArea& screen = rt.content();
    auto& view = rt.stage().emplace<BusyView>(screen.width, screen.height);
    view.name = kName;
    view.setTouches(touches);
    view.turnTo(rt.clock.now());
    s.view = Handle<BusyView>(&view);
    s.runtime = &rt;
    // The indicator belongs to the platform, not to the scene that asked for it.
    s.frames = rt.frames.add(
        [](const FrameEvent& e) {
            // Looks the view up on each frame instead of capturing it, so a view that is gone is
            // simply skipped.
            if (state().view) state().view->turnTo(e.time);
        },
        kNoOwner);
}

void hideBusyIndicator() {
    State& s = state();
    // The recorded runtime may no longer exist, so its pointer is forgotten without being
    // followed.
    if (s.runtime != Runtime::current()) {
        s = {};
        return;
    }
    // The view may have been removed already; the frame listener is taken off either way.
    if (s.view) s.view->removeSelf();
    if (s.runtime) s.runtime->frames.remove(s.frames);
    s = {};
}

bool busyIndicatorShown() {
    const State& s = state();
    return s.runtime == Runtime::current() && s.view.valid();
}

}  // namespace stallora::platform::controls

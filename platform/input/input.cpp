#include "platform/input/input.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace stallora::platform {

const char* touchPhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began: return "began";
        case TouchPhase::Moved: return "moved";
        case TouchPhase::Ended: return "ended";
        case TouchPhase::Cancelled: return "cancelled";
    }
    return "";
}

namespace {
// Whether a point (stage units) lies inside the node's mask, when it has one.
bool insideMask(const Node& node, const Affine& world, Point p) {
    if (!node.mask) return true;
    const Mask& m = *node.mask;
    // The mask is laid out in the node's own units, so the point is brought back through the
    // inverse. Its x and y are the centre: x 10, width 100 and xScale 0.5 cover -15 to 35, edges
    // included.
    Point local = world.inverse().apply(p);
    double hw = m.width * m.xScale / 2, hh = m.height * m.yScale / 2;
    return local.x >= m.x - hw && local.x <= m.x + hw && local.y >= m.y - hh && local.y <= m.y + hh;
}

bool shown(const Node& node) { return node.isVisible && node.alpha > 0 && !node.removed(); }

bool contentContains(const Node& node, const Affine& world, Point p) {
    return node.hasContent() && node.localContent().contains(world.inverse().apply(p));
}

Node* hitIn(const Node& node, const Affine& parentToStage, Point p) {
    if (!shown(node)) return nullptr;
    Affine world = parentToStage * node.localTransform();
    if (!insideMask(node, world, p)) return nullptr;
    if (auto* group = dynamic_cast<const Group*>(&node)) {
        for (auto it = group->children().rbegin(); it != group->children().rend(); ++it)
            if (Node* hit = hitIn(**it, world, p)) return hit;
        // A group is never the hit itself; a miss on all its children lets the search go on to
        // whatever lies behind.
        return nullptr;
    }
    return contentContains(node, world, p) ? const_cast<Node*>(&node) : nullptr;
}
}  // namespace

Node* Input::hitTest(double x, double y) const {
    for (auto it = stage_.children().rbegin(); it != stage_.children().rend(); ++it)
        if (Node* hit = hitIn(**it, Affine{}, {x, y})) return hit;
    return nullptr;
}

// Front to back: children before their group, each object under the point is visited until
// `visit` reports it handled. A group is under the point where any of its children is.
template <typename Visit>
static bool visitUnder(Node& node, const Affine& parentToStage, Point p, Visit& visit) {
    if (!shown(node)) return false;
    Affine world = parentToStage * node.localTransform();
    if (!insideMask(node, world, p)) return false;
    bool inside = false;
    if (auto* group = dynamic_cast<Group*>(&node)) {
        // Copy the handles: a listener may remove or reorder children.
        std::vector<Handle<Node>> kids;
        for (const auto& c : group->children()) kids.emplace_back(c.get());
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            Node* child = it->get();
            if (!child) continue;
            if (visitUnder(*child, world, p, visit)) return true;
        }
        inside = node.contentBounds().contains(p);
    } else {
        inside = contentContains(node, world, p);
    }
    return inside && visit(node);
}

template <typename Visit>
static bool visitStageUnder(Group& stage, Point p, Visit visit) {
    std::vector<Handle<Node>> layers;
    for (const auto& c : stage.children()) layers.emplace_back(c.get());
    for (auto it = layers.rbegin(); it != layers.rend(); ++it)
        if (Node* layer = it->get(); layer && visitUnder(*layer, Affine{}, p, visit)) return true;
    return false;
}

bool Input::wasUnderFinger(const Node& node) const {
    return std::any_of(underFinger_.begin(), underFinger_.end(), [&](const Handle<Node>& h) { return h.get() == &node; });
}

template <typename Event, typename Listener>
bool Input::deliverToUnderFinger(Point p, Event& event, Listener Node::*listener) {
    return visitStageUnder(stage_, p, [&](Node& node) {
        if (!(node.*listener) || !wasUnderFinger(node)) return false;
        event.target = &node;
        auto callback = node.*listener;  // the listener may remove its own object
        return callback(event);
    });
}

template <typename Deliver, typename Tell>
auto Input::delivering(Deliver deliver, Tell tell) {
    struct Depth {
        int& n;
        explicit Depth(int& d) : n(d) { ++n; }
        ~Depth() { --n; }
    };
    // Read before Depth adds one, so it is true only for input that came from outside any
    // delivery.
    bool outermost = delivering_ == 0;
    auto heard = [&] {
        if (outermost && observer_) tell(*observer_);
    };
    // A void result cannot be held in a variable, hence two branches. In both, Depth is gone
    // before the observer hears the input, and an exception from the delivery skips the observer
    // but still restores the count.
    if constexpr (std::is_void_v<decltype(deliver())>) {
        {
            Depth depth(delivering_);
            deliver();
        }
        heard();
    } else {
        auto result = [&] {
            Depth depth(delivering_);
            return deliver();
        }();
        heard();
        return result;
    }
}

void Input::touch(TouchPhase phase, double x, double y, int finger) {
    // One finger at a time: while a touch is held, every other touch is another finger's, and is
    // neither delivered nor heard, so that it can neither take the held touch's object nor leave
    // it without its end. A finger's begin while it is down begins nothing.
    if (phase == TouchPhase::Began ? touching_ : !touching_ || finger != finger_) return;
    delivering([&] { deliverTouchPhase(phase, x, y, finger); },
               [&](InputObserver& o) { o.touched(phase, x, y); });
}

namespace {
// Half the 480 × 320 stage: an object this big is a backdrop, not a target.
constexpr double kBackdropArea = 480.0 * 320.0 / 2;

// The front-most object under the point that listens to touches or taps.
Node* frontTouchable(Group& stage, Point p) {
    Node* found = nullptr;
    visitStageUnder(stage, p, [&](Node& node) {
        if (!node.touchListener && !node.tapListener) return false;
        found = &node;
        return true;
    });
    return found;
}

// Every shown object that listens to touches or taps and is smaller than `size` either way.
void smallTargets(Node& node, double size, std::vector<Node*>& out) {
    if (!shown(node)) return;
    if (auto* group = dynamic_cast<Group*>(&node))
        for (const auto& child : group->children()) smallTargets(*child, size, out);
    if (!node.touchListener && !node.tapListener) return;
    Bounds b = node.contentBounds();
    if (b.xMax - b.xMin < size || b.yMax - b.yMin < size) out.push_back(&node);
}
}  // namespace

Point Input::reachForSmallTarget(Point p) {
    if (minimumTouchSize_ <= 0) return {0, 0};
    // On a touchable object as drawn the finger is where it means to be, unless that object is a
    // backdrop (a background, a shade: half the stage or more) that small targets lie on.
    if (Node* front = frontTouchable(stage_, p)) {
        Bounds b = front->contentBounds();
        if ((b.xMax - b.xMin) * (b.yMax - b.yMin) < kBackdropArea) return {0, 0};
    }
    std::vector<Node*> targets;
    smallTargets(stage_, minimumTouchSize_, targets);
    Point best{0, 0};
    double bestDistance = -1;
    for (Node* target : targets) {
        Bounds b = target->contentBounds();
        double cx = (b.xMin + b.xMax) / 2, cy = (b.yMin + b.yMax) / 2;
        double halfW = std::max(b.xMax - b.xMin, minimumTouchSize_) / 2;
        double halfH = std::max(b.yMax - b.yMin, minimumTouchSize_) / 2;
        if (std::abs(p.x - cx) > halfW || std::abs(p.y - cy) > halfH) continue;
        // Its nearest point, a little inside, where it must be the one the finger reaches.
        Point q{std::clamp(p.x, b.xMin + 0.5, std::max(b.xMin + 0.5, b.xMax - 0.5)),
                std::clamp(p.y, b.yMin + 0.5, std::max(b.yMin + 0.5, b.yMax - 0.5))};
        if (frontTouchable(stage_, q) != target) continue;
        double distance = std::hypot(q.x - p.x, q.y - p.y);
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = {q.x - p.x, q.y - p.y};
        }
    }
    return best;
}

void Input::deliverTouchPhase(TouchPhase phase, double x, double y, int finger) {
    // A touch beside a small target is its touch, moved by the same amount all the way.
    if (phase == TouchPhase::Began) reach_ = reachForSmallTarget({x, y});
    x += reach_.x;
    y += reach_.y;
    if (phase == TouchPhase::Began) {
        touching_ = true;
        finger_ = finger;
        xStart_ = x;
        yStart_ = y;
        focus_ = {};
        // The touch belongs to what is under the finger now: what appears under it later (an
        // alert its own end opened, the next scene) hears none of it, and gets no tap from it.
        underFinger_.clear();
        visitStageUnder(stage_, {x, y}, [&](Node& node) {
            underFinger_.emplace_back(&node);
            return false;
        });
    }
    xLast_ = x;
    yLast_ = y;
    TouchEvent event{phase, x, y, xStart_, yStart_, clock_.now(), nullptr};
    bool ending = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
    bool handled = false;
    if (Node* focused = focus_.get(); focused && phase != TouchPhase::Began) {
        event.target = focused;
        if (auto callback = focused->touchListener) handled = callback(event);
        handled = true;  // focus keeps the touch away from everything else
    } else {
        handled = deliverToUnderFinger({x, y}, event, &Node::touchListener);
    }
    if (!handled) {
        event.target = nullptr;
        stageTouchListeners.dispatchUntilHandled(event);
    }
    if (ending) {
        touching_ = false;
        focus_ = {};
        if (phase == TouchPhase::Ended && std::hypot(x - xStart_, y - yStart_) <= kTapSlop) {
            TapEvent tapEvent{x, y, 1, clock_.now(), nullptr};
            deliverToUnderFinger({x, y}, tapEvent, &Node::tapListener);
        }
        underFinger_.clear();
    }
}

void Input::tap(double x, double y) {
    if (touching_) return;  // another finger's tap while one is held
    delivering(
        [&] {
            touch(TouchPhase::Began, x, y);
            touch(TouchPhase::Ended, x, y);
        },
        [&](InputObserver& o) { o.tapped(x, y); });
}

KeyEvent keyEventFromName(const std::string& name, const std::string& phase) {
    KeyEvent event{name, phase};
    for (;;) {
        auto plus = event.keyName.find('+');
        // A plus in last place is the key itself: "ctrl++" loses "ctrl+" and leaves "+". An
        // unknown modifier also ends the loop and stays in the name, so "alt+a" is kept whole.
        if (plus == std::string::npos || plus + 1 == event.keyName.size()) break;
        std::string modifier = event.keyName.substr(0, plus);
        if (modifier == "shift") event.shift = true;
        else if (modifier == "ctrl" || modifier == "cmd") event.command = true;
        else break;
        event.keyName.erase(0, plus + 1);
    }
    return event;
}

bool Input::key(const std::string& keyName, const std::string& phase) {
    return key(keyEventFromName(keyName, phase));
}

bool Input::key(const KeyEvent& event) {
    // The observer hears the key whether or not a listener handled it.
    return delivering([&] { return keyListeners.dispatchUntilHandled(event); },
                      [&](InputObserver& o) { o.keyed(event); });
}

void Input::text(const std::string& typed) {
    delivering([&] { textListeners.dispatch(TextEvent{typed}); }, [&](InputObserver& o) { o.typed(typed); });
}

void Input::compose(const std::string& composing, int cursor) {
    delivering([&] { compositionListeners.dispatch(CompositionEvent{composing, cursor}); },
               [&](InputObserver& o) { o.composed(composing, cursor); });
}

void Input::focusChanged(bool focused) {
    delivering([&] { focusListeners.dispatch(FocusEvent{focused}); },
               [&](InputObserver& o) { o.focusChanged(focused); });
}

}  // namespace stallora::platform

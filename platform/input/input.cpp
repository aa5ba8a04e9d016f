/*
 * Turns raw input into listener calls and tells the observer about it afterwards. A touch goes to
 * the focused object if there is one, else through the display tree from the front, and at last to
 * the stage listeners if nothing handled it. An end close to the start then makes a second trip
 * through the tree as a tap. Keys, text, composition and focus changes go straight to their
 * listener lists. All of these run through delivering, whose depth counter tells outside input
 * from input given by a listener.
 */
#include "platform/input/input.h"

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

// Front to back: children before their group; a group's own listener hears touches on any of
// its children that none of them took.
template <typename Event, typename Listener>
static bool deliver(Node& node, const Affine& parentToStage, Point p, Event& event, Listener Node::*listener) {
    // True stops the walk; false, also from a listener that ran but declined, lets the next object
    // behind or the parent group have the event. A hidden or masked-out group shuts out its whole
    // subtree.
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
            if (deliver(*child, world, p, event, listener)) return true;
        }
        inside = node.contentBounds().contains(p);
    } else {
        inside = contentContains(node, world, p);
    }
    if (!inside || !(node.*listener)) return false;
    event.target = &node;
    auto callback = node.*listener;  // the listener may remove its own object
    return callback(event);
}

bool Input::deliverTouch(Node& node, const Affine& parentToStage, Point p, TouchEvent& event) {
    return deliver(node, parentToStage, p, event, &Node::touchListener);
}

bool Input::deliverTap(Node& node, const Affine& parentToStage, Point p, TapEvent& event) {
    return deliver(node, parentToStage, p, event, &Node::tapListener);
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

void Input::touch(TouchPhase phase, double x, double y) {
    delivering([&] { deliverTouchPhase(phase, x, y); },
               [&](InputObserver& o) { o.touched(phase, x, y); });
}

void Input::deliverTouchPhase(TouchPhase phase, double x, double y) {
    if (phase == TouchPhase::Began) {
        touching_ = true;
        xStart_ = x;
        yStart_ = y;
        focus_ = {};
    } else if (!touching_) {
        return;  // a move or end without a touch in progress means nothing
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
        std::vector<Handle<Node>> layers;
        for (const auto& c : stage_.children()) layers.emplace_back(c.get());
        for (auto it = layers.rbegin(); it != layers.rend() && !handled; ++it)
            if (Node* layer = it->get()) handled = deliverTouch(*layer, Affine{}, {x, y}, event);
    }
    if (!handled) {
        // A listener that declined has left its object here; the stage listeners get the event
        // without one.
        event.target = nullptr;
        stageTouchListeners.dispatchUntilHandled(event);
    }
    if (ending) {
        // Cleared before the tap goes out, so a tap listener finds no touch in progress, and one
        // that begins a new touch does not lose it.
        touching_ = false;
        focus_ = {};
        // Only the two end points count, not the path between: from 100,100 to 106,108 is exactly
        // 10 and still a tap, to 107,108 is about 10.6 and not.
        if (phase == TouchPhase::Ended && std::hypot(x - xStart_, y - yStart_) <= kTapSlop) {
            TapEvent tapEvent{x, y, 1, clock_.now(), nullptr};
            std::vector<Handle<Node>> layers;
            for (const auto& c : stage_.children()) layers.emplace_back(c.get());
            for (auto it = layers.rbegin(); it != layers.rend(); ++it)
                if (Node* layer = it->get(); layer && deliverTap(*layer, Affine{}, {x, y}, tapEvent)) break;
        }
    }
}

void Input::tap(double x, double y) {
    delivering(
        [&] {
            // Both touches run inside this delivery, so the observer hears one tap and not the two
            // touches.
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

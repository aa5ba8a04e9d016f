/*
 * Makes a display object follow the finger and lets its owner send it elsewhere by glide or jump.
 * The touch listener owns the Drag and takes it from Began through Moved to Ended or Cancelled,
 * calling the hooks on the way. The running glide's id is kept, so a new glide, a jump or a fresh
 * touch can cancel it before moving the object.
 */
#include "scenes/cooking/drag.h"

#include "platform/runtime.h"
#include "scenes/cooking/kitchen_layout.h"

namespace stallora::cooking {

void Drag::glideTo(double x, double y, std::function<void()> done) {
    stop();
    // With the object gone nothing moves, and `done` is not called either.
    if (!node_) return;
    platform::TweenParams params = glideParams(x, y);
    if (done) params.onComplete = [done = std::move(done)](platform::Node&) { done(); };
    glide_ = platform::runtime().tweens.to(node_, std::move(params));
}

void Drag::jumpTo(double x, double y) {
    stop();
    if (!node_) return;
    node_->x = x;
    node_->y = y;
}

void Drag::stop() {
    if (glide_ != platform::kNoTween) platform::runtime().tweens.cancel(glide_);
    glide_ = platform::kNoTween;
}

std::shared_ptr<Drag> makeDraggable(platform::Handle<platform::Node> node, DragHooks hooks) {
    auto drag = std::make_shared<Drag>();
    drag->node_ = node;
    drag->hooks_ = std::move(hooks);
    // An empty handle still yields a Drag, on which glideTo and jumpTo do nothing.
    if (!node) return drag;
    // The listener holds the drag; the drag holds only a handle back, so removing the object
    // frees both.
    node->touchListener = [d = drag.get(), keep = drag](const platform::TouchEvent& e) {
        (void)keep;
        platform::Node* n = d->node_.get();
        if (n == nullptr) return false;
        auto& rt = platform::runtime();
        // The node's x and y are in its parent's coordinates, so the finger's stage position is
        // converted before the two are compared.
        auto local = [&](double x, double y) {
            return n->parent() ? n->parent()->stageToLocal({x, y}) : platform::Point{x, y};
        };
        switch (e.phase) {
            case platform::TouchPhase::Began: {
                // Refused before anything changes: dragging_ stays false, and the later phases of
                // this touch are turned away too.
                if (d->hooks_.canStart && !d->hooks_.canStart()) return false;
                d->stop();
                n->toFront();
                rt.input.setFocus(d->node_);
                platform::Point p = local(e.x, e.y);
                // With the object at x 100 and the finger at 110 the offset is -10, so a finger at
                // 150 puts it at 140.
                d->offsetX_ = n->x - p.x;
                d->offsetY_ = n->y - p.y;
                d->dragging_ = true;
                if (d->hooks_.began) d->hooks_.began(*n);
                return true;
            }
            case platform::TouchPhase::Moved: {
                if (!d->dragging_) return false;
                platform::Point p = local(e.x, e.y);
                n->x = p.x + d->offsetX_;
                n->y = p.y + d->offsetY_;
                if (d->hooks_.moved) d->hooks_.moved(*n);
                return true;
            }
            case platform::TouchPhase::Ended:
            case platform::TouchPhase::Cancelled: {
                if (!d->dragging_) return false;
                // The drag is over and the focus released before the hook runs, so the hook may
                // glide the object at once. A cancelled touch counts as a drop.
                d->dragging_ = false;
                rt.input.setFocus({});
                // The drop may remove the object; input runs a copy of this listener, which
                // keeps the drag alive until it returns.
                if (d->hooks_.dropped) d->hooks_.dropped(*n);
                return true;
            }
        }
        return false;
    };
    return drag;
}

platform::TweenParams glideParams(double x, double y) {
    platform::TweenParams params;
    params.time = kGlideMs;
    params.easing = platform::easing::outExpo;
    params.x = x;
    params.y = y;
    return params;
}

// The rectangle is given by its centre: bounds from 10 to 50 across and 20 to 40 down give {30,
// 30, 40, 20}.
Rect screenRect(const platform::Node& node) {
    platform::Bounds b = node.contentBounds();
    platform::Point c = b.centre();
    return {c.x, c.y, b.width(), b.height()};
}

}  // namespace stallora::cooking

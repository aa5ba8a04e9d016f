#include "scenes/level/drag.h"

#include "platform/display/display.h"
#include "platform/runtime.h"

namespace stallora::level {

namespace {

constexpr std::size_t kFront = static_cast<std::size_t>(-1);  // past the last child: the front

// A point in `from`'s units as `to` sees it.
platform::Point between(const platform::Group& from, const platform::Group& to, platform::Point p) {
    return to.stageToLocal(from.localToStage(p));
}

}  // namespace

void Drag::glideTo(double x, double y, std::function<void()> done) {
    stop();
    if (!node_) return;
    platform::Point target{x, y};
    if (lifted() && node_->parent()) target = between(*home_, *node_->parent(), target);
    platform::TweenParams params = glideParams(target.x, target.y);
    params.onComplete = [self = weak_from_this(), done = std::move(done)](platform::Node&) {
        if (auto d = self.lock()) d->land();
        if (done) done();
    };
    glide_ = platform::runtime().tweens.to(node_, std::move(params));
    if (rider_ && rider_->parent() == node_->parent())
        riderGlide_ = platform::runtime().tweens.to(rider_, glideParams(target.x + riderDx_, target.y + riderDy_));
}

void Drag::jumpTo(double x, double y) {
    stop();
    land();
    if (!node_) return;
    node_->x = x;
    node_->y = y;
    carryRider();
}

void Drag::letGo(double x, double y) {
    if (!dragging_) return;
    dragging_ = false;
    auto& input = platform::runtime().input;
    if (input.focus() == node_) input.setFocus({});
    jumpTo(x, y);
}

void Drag::stop() {
    auto& tweens = platform::runtime().tweens;
    if (glide_ != platform::kNoTween) tweens.cancel(glide_);
    if (riderGlide_ != platform::kNoTween) tweens.cancel(riderGlide_);
    glide_ = riderGlide_ = platform::kNoTween;
}

void Drag::carryRider() {
    platform::Node* n = node_.get();
    platform::Node* r = rider_.get();
    platform::Group* g = n ? n->parent() : nullptr;
    if (!r || !g) return;
    r->x = n->x + riderDx_;
    r->y = n->y + riderDy_;
    // Just in front of the object (the index counts once the rider has left its place).
    std::size_t at = g->indexOf(*n);
    bool behind = r->parent() == g && g->indexOf(*r) < at;
    g->adopt(*r, behind ? at : at + 1);
}

bool Drag::gliding() const { return glide_ != platform::kNoTween && platform::runtime().tweens.active(glide_); }

void Drag::lift() {
    platform::Node* n = node_.get();
    platform::Group* layer = layer_.get();
    platform::Group* home = n ? n->parent() : nullptr;
    // What rides on it this time, if it lies beside it.
    platform::Node* r = hooks_.rider ? hooks_.rider() : nullptr;
    if (r && (!n || r->parent() != home)) r = nullptr;
    rider_ = platform::Handle<platform::Node>(r);
    if (n && r) {
        riderDx_ = r->x - n->x;
        riderDy_ = r->y - n->y;
    }
    // Caught again on its way home, or nowhere to lift it to: the front of where it is.
    if (!home || !layer || home == layer) {
        if (n) n->toFront();
        carryRider();
        return;
    }
    homeIndex_ = home->indexOf(*n);
    homeNext_ = homeIndex_ + 1 < home->numChildren() ? &home->child(homeIndex_ + 1) : nullptr;
    if (!homeNext_) homeIndex_ = kFront;
    home_ = home;
    platform::Point at = between(*home, *layer, {n->x, n->y});
    layer->adopt(*n);
    n->x = at.x;
    n->y = at.y;
    carryRider();
}

void Drag::land() {
    platform::Node* n = node_.get();
    platform::Group* home = home_.get();
    home_ = {};
    if (!n || !home || !n->parent()) return;
    platform::Point at = between(*n->parent(), *home, {n->x, n->y});
    std::size_t index = homeIndex_;
    if (platform::Node* next = homeNext_.get(); next && next->parent() == home) index = home->indexOf(*next);
    homeNext_ = {};
    home->adopt(*n, index);
    n->x = at.x;
    n->y = at.y;
    carryRider();
}

std::shared_ptr<Drag> makeDraggable(platform::Handle<platform::Node> node, DragHooks hooks,
                                    platform::Handle<platform::Group> liftInto) {
    auto drag = std::make_shared<Drag>();
    drag->node_ = node;
    drag->hooks_ = std::move(hooks);
    drag->layer_ = liftInto;
    if (!node) return drag;
    // The listener holds the drag; the drag holds only a handle back, so removing the object
    // frees both.
    node->touchListener = [d = drag.get(), keep = drag](const platform::TouchEvent& e) {
        (void)keep;
        platform::Node* n = d->node_.get();
        if (n == nullptr) return false;
        auto& rt = platform::runtime();
        auto local = [&](double x, double y) {
            return n->parent() ? n->parent()->stageToLocal({x, y}) : platform::Point{x, y};
        };
        switch (e.phase) {
            case platform::TouchPhase::Began: {
                if (d->hooks_.canStart && !d->hooks_.canStart()) return false;
                d->stop();
                d->lift();
                rt.input.setFocus(d->node_);
                platform::Point p = local(e.x, e.y);
                d->offsetX_ = n->x - p.x;
                d->offsetY_ = n->y - p.y;
                d->dragging_ = true;
                if (d->hooks_.began) d->hooks_.began(*n);
                d->carryRider();  // whatever the hook brought forward, the rider stays on top
                return true;
            }
            case platform::TouchPhase::Moved: {
                if (!d->dragging_) return false;
                platform::Point p = local(e.x, e.y);
                n->x = p.x + d->offsetX_;
                n->y = p.y + d->offsetY_;
                d->carryRider();
                if (d->hooks_.moved) d->hooks_.moved(*n);
                return true;
            }
            case platform::TouchPhase::Ended:
            case platform::TouchPhase::Cancelled: {
                if (!d->dragging_) return false;
                d->dragging_ = false;
                rt.input.setFocus({});
                // The drop may remove the object; input runs a copy of this listener, which
                // keeps the drag alive until it returns.
                if (d->hooks_.dropped) d->hooks_.dropped(*n);
                // Used where it lies or jumped home: back in its group now; a glide lands later.
                if (!d->gliding()) d->land();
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

platform::Handle<platform::Rect> newDropZone(platform::Group& parent, std::string name, const Rect& r) {
    auto zone = platform::newRect(parent, r.width, r.height);
    zone->name = std::move(name);
    zone->x = r.x;
    zone->y = r.y;
    zone->isVisible = false;
    return zone;
}

Rect screenRect(const platform::Node& node) {
    platform::Bounds b = node.contentBounds();
    platform::Point c = b.centre();
    return {c.x, c.y, b.width(), b.height()};
}

}  // namespace stallora::level

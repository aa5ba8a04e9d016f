/*
 * Moves node values from a starting snapshot to their targets as the clock advances. A tween is
 * stored by id, and update, which has to be called repeatedly, works out its progress from the
 * clock, writes the mixed values and removes it at the end. Progress depends on the clock alone,
 * not on how often update runs. Completion callbacks run inside update and may change the set of
 * tweens.
 */
#include "platform/tweens.h"

#include <algorithm>
#include <vector>

namespace stallora::platform {

TweenId TweenService::to(Handle<Node> target, TweenParams params, OwnerId owner) {
    if (!target) return kNoTween;
    TweenId id = ++lastId_;
    Tween t{target, std::move(params), owner == kCurrentOwner ? currentOwner() : owner, 0};
    t.params.time = std::max<Millis>(0, t.params.time);
    t.start = clock_.now() + std::max<Millis>(0, t.params.delay);
    // Without a delay the starting values are taken now, so changes made to the node before the
    // first update do not shift them. A delayed tween takes them in update.
    if (t.params.delay <= 0) {
        t.from = read(*target);
        t.begun = true;
    }
    tweens_.emplace(id, std::move(t));
    return id;
}

void TweenService::cancel(TweenId id) { tweens_.erase(id); }

void TweenService::cancelOwned(OwnerId owner) {
    std::erase_if(tweens_, [owner](const auto& entry) { return entry.second.owner == owner; });
}

void TweenService::cancelAll() { tweens_.clear(); }

void TweenService::pause(TweenId id) {
    auto it = tweens_.find(id);
    if (it == tweens_.end() || it->second.isPaused) return;
    it->second.isPaused = true;
    it->second.pausedAt = clock_.now();
}

void TweenService::resume(TweenId id) {
    auto it = tweens_.find(id);
    if (it == tweens_.end() || !it->second.isPaused) return;
    it->second.isPaused = false;
    // Moving the start by the length of the pause keeps the progress. Started at 100, paused at
    // 150 and resumed at 400, it starts at 350 and is again 50 ms in.
    it->second.start += clock_.now() - it->second.pausedAt;
}

TweenService::Values TweenService::read(const Node& n) {
    return {n.x, n.y, n.rotation, n.alpha, n.xScale, n.yScale};
}

void TweenService::apply(Node& n, const Tween& t, double e) {
    const auto& p = t.params;
    auto mix = [e](double from, double to) { return from + (to - from) * e; };
    if (p.x) n.x = mix(t.from.x, *p.x);
    if (p.y) n.y = mix(t.from.y, *p.y);
    if (p.rotation) n.rotation = mix(t.from.rotation, *p.rotation);
    if (p.alpha) n.alpha = mix(t.from.alpha, *p.alpha);
    if (p.xScale) n.xScale = mix(t.from.xScale, *p.xScale);
    if (p.yScale) n.yScale = mix(t.from.yScale, *p.yScale);
}

void TweenService::update() {
    Millis now = clock_.now();
    std::vector<TweenId> ids;
    ids.reserve(tweens_.size());
    // Ids are copied because callbacks may add or erase tweens during the loop; one added there
    // waits for the next update.
    for (const auto& [id, t] : tweens_) ids.push_back(id);
    for (TweenId id : ids) {
        auto it = tweens_.find(id);  // an earlier completion may have cancelled it
        if (it == tweens_.end()) continue;
        Tween& t = it->second;
        Node* node = t.target.get();
        if (!node) {
            tweens_.erase(it);
            continue;
        }
        if (t.isPaused || now < t.start) continue;
        if (!t.begun) {
            t.from = read(*node);
            t.begun = true;
        }
        double progress = t.params.time > 0 ? double(now - t.start) / double(t.params.time) : 1.0;
        if (progress < 1.0) {
            apply(*node, t, t.params.easing(progress));
            continue;
        }
        // The easing is left out here, so the end values do not depend on what it returns at 1.
        apply(*node, t, 1.0);
        // Callback and owner are taken out first, as the erase destroys t.
        auto done = std::move(t.params.onComplete);
        OwnerId owner = t.owner;
        tweens_.erase(it);
        if (done && ownerAlive(owner)) {
            OwnerScope scope(owner);
            done(*node);
        }
    }
}

}  // namespace stallora::platform

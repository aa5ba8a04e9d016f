/*
 * Turns each reported phase into a change of one two-frame sprite. draw must come first, as show
 * does nothing without a sprite. The movement or fade in progress is remembered in tween_, and a
 * new leg, a hit or the end of the fade cancels it before going on. Durations come from the
 * caller, so the tweens last as long as the model's own timers.
 */
#include "scenes/level/cockroach_view.h"

#include "platform/runtime.h"
#include "scenes/level/sprites.h"

namespace stallora::level {

void CockroachView::draw(platform::Group& parent, platform::OwnerId owner, std::function<bool()> onTouch) {
    owner_ = owner;
    tween_ = platform::kNoTween;
    sprite_ = newStrip(parent, kCockroach.picture, 2);
    sprite_->isVisible = false;
    sprite_->touchListener = [onTouch = std::move(onTouch)](const platform::TouchEvent& e) {
        if (e.phase != platform::TouchPhase::Began) return false;
        // With no callback set, the touch counts as not taken.
        return onTouch && onTouch();
    };
}

void CockroachView::stop() {
    platform::runtime().tweens.cancel(tween_);
    tween_ = platform::kNoTween;
}

void CockroachView::show(CockroachPhase phase, platform::Millis duration) {
    if (!sprite_) return;
    auto& rt = platform::runtime();
    platform::Sprite& cock = *sprite_;
    // x counts from the centre, so a content width of 480 gives 240 + 20 = 260: the first leg
    // starts at 260 and the second ends at -260.
    const double edge = rt.content().width / 2 + kCockroach.beyondEdge;
    auto run = [&](double fromX, double y, double toX) {
        // An older tween left running would pull x against the new one. The start values are set
        // before the new tween begins, since it moves from wherever the sprite is.
        rt.tweens.cancel(tween_);
        cock.x = fromX;
        cock.y = y;
        cock.alpha = 1;
        cock.setFrame(1);
        cock.isVisible = true;
        platform::TweenParams p;
        p.time = duration;
        p.x = toX;
        tween_ = rt.tweens.to(sprite_, p, owner_);
    };
    switch (phase) {
        case CockroachPhase::Run: run(edge, kCockroach.firstLegY, kCockroach.firstLegEndX); break;
        case CockroachPhase::Reappear: run(kCockroach.secondLegStartX, kCockroach.secondLegY, -edge); break;
        case CockroachPhase::Hide:
        // The finished leg's tween id may stay in tween_; the next run cancels it.
        case CockroachPhase::Gone: cock.isVisible = false; break;
        case CockroachPhase::Hit: {
            // Stopping the leg first leaves the squashed frame at the spot where it was hit.
            rt.tweens.cancel(tween_);
            cock.setFrame(2);
            platform::TweenParams fade;
            fade.time = duration;
            // This easing starts slowly, so the squashed picture stays clear at first and vanishes
            // mostly near the end.
            fade.easing = platform::easing::inExpo;
            fade.alpha = 0;
            tween_ = rt.tweens.to(sprite_, fade, owner_);
            break;
        }
        case CockroachPhase::Faded:
            // The fade ends here: a last step of its tween must not leave it at 0 afterwards.
            rt.tweens.cancel(tween_);
            tween_ = platform::kNoTween;
            cock.isVisible = false;
            cock.alpha = 1;
            break;
    }
}

}  // namespace stallora::level

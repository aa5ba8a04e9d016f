// The cockroach on screen: a strip of two frames (running, squashed) that runs its legs as tweens
// and fades when squashed, as the model reports; a touch begin on it asks the level for a hit.
#pragma once

#include <functional>

#include "platform/display/display.h"
#include "platform/owner.h"
#include "platform/tweens.h"
#include "scenes/level/cockroach.h"

namespace stallora::level {

class CockroachView {
public:
    // Draws it, hidden, into `parent`; its tweens belong to `owner`. `onTouch` runs on a touch
    // begin and says whether the touch was taken (a hit).
    void draw(platform::Group& parent, platform::OwnerId owner, std::function<bool()> onTouch);
    void show(CockroachPhase phase, platform::Millis duration);
    // Leaving the level: it stops where it is.
    void stop();

    platform::Sprite* sprite() const { return sprite_.get(); }

private:
    platform::Handle<platform::Sprite> sprite_;
    platform::OwnerId owner_ = platform::kNoOwner;
    platform::TweenId tween_ = platform::kNoTween;
};

}  // namespace stallora::level

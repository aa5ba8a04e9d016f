// The global registry of named tweens (`transitionStash`), the tween twin of `timerStash`.
#pragma once

#include "game/named_stash.h"
#include "platform/tweens.h"

namespace stallora::game {

using TransitionStash = NamedStash<platform::TweenService, platform::TweenId, platform::kNoTween>;

TransitionStash& transitionStash();
void cancelAllTransitions();

}  // namespace stallora::game

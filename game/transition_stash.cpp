/*
 * Holds the one tween registry, built on first use, and cancels through it.
 */
#include "game/transition_stash.h"

namespace stallora::game {

TransitionStash& transitionStash() {
    static TransitionStash stash;
    return stash;
}

void cancelAllTransitions() { transitionStash().cancelAll(); }

}  // namespace stallora::game

/*
 * Holds the single TransitionStash, made on first use, and forwards cancelling to it.
 */
#include "app/transition_stash.h"

namespace stallora::app {

TransitionStash& transitionStash() {
    static TransitionStash stash;
    return stash;
}

void cancelAllTransitions() { transitionStash().cancelAll(); }

}  // namespace stallora::app

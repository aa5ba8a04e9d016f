/*
 * Holds the one timer registry, built on first use, and forwards the global calls to it.
 */
#include "game/timer_stash.h"

namespace stallora::game {

TimerStash& timerStash() {
    static TimerStash stash;
    return stash;
}

void cancelAllTimers() { timerStash().cancelAll(); }
void pauseAllTimers() { timerStash().pauseAll(); }
void resumeAllTimers() { timerStash().resumeAll(); }

}  // namespace stallora::game

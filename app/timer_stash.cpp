/*
 * Holds the single TimerStash, made on first use, and forwards the whole-registry calls to it.
 */
#include "app/timer_stash.h"

namespace stallora::app {

TimerStash& timerStash() {
    static TimerStash stash;
    return stash;
}

void cancelAllTimers() { timerStash().cancelAll(); }
void pauseAllTimers() { timerStash().pauseAll(); }
void resumeAllTimers() { timerStash().resumeAll(); }

}  // namespace stallora::app

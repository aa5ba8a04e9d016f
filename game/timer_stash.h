// The global registry of named timers (`timerStash`): what a level registers here is paused,
// resumed and cancelled with it in one call.
#pragma once

#include "game/named_stash.h"
#include "platform/timers.h"

namespace stallora::game {

class TimerStash : public NamedStash<platform::TimerService, platform::TimerId, platform::kNoTimer> {
public:
    // Pause and resume every registered timer; the registry stays as it is.
    void pauseAll() {
        forEach([](platform::TimerService& timers, platform::TimerId id) { timers.pause(id); });
    }
    void resumeAll() {
        forEach([](platform::TimerService& timers, platform::TimerId id) { timers.resume(id); });
    }
};

// The one registry of the run.
TimerStash& timerStash();
void cancelAllTimers();
void pauseAllTimers();
void resumeAllTimers();

}  // namespace stallora::game

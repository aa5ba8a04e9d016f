// The global registry of named timers (`timerStash`): what a level registers here is paused,
// resumed and cancelled with it in one call.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "platform/timers.h"

namespace stallora::app {

class TimerStash {
public:
    // Registers the timer under the name. An entry of the same name is replaced; the replaced
    // timer keeps running, unregistered.
    void add(std::string_view name, platform::TimerService& timers, platform::TimerId id);
    // The timer registered under the name, or kNoTimer.
    platform::TimerId find(std::string_view name) const;
    std::size_t size() const { return entries_.size(); }

    // Cancels every registered timer and empties the registry.
    void cancelAll();
    // Pause and resume every registered timer; the registry stays as it is.
    void pauseAll();
    void resumeAll();

private:
    struct Entry {
        platform::TimerService* timers;
        platform::TimerId id;
    };
    std::map<std::string, Entry, std::less<>> entries_;
};

// The one registry of the run.
TimerStash& timerStash();
void cancelAllTimers();
void pauseAllTimers();
void resumeAllTimers();

}  // namespace stallora::app

// The timers of one level: one-shot timers that belong to the level and end with it, and those
// registered by name in the run's registry (busy tables, the cockroach's gap), so that pausing,
// resuming and leaving reach them too.
#pragma once

#include <functional>
#include <string_view>

#include "game/timer_stash.h"
#include "platform/owner.h"
#include "platform/timers.h"

namespace stallora::level {

class LevelTimers {
public:
    LevelTimers(platform::TimerService& timers, game::TimerStash& stash)
        : timers_(timers), stash_(stash), owner_(platform::newOwner()) {}
    // Only the level's own timers: the registry belongs to whichever scene is current by then.
    ~LevelTimers() { timers_.cancelOwned(owner_); }
    LevelTimers(const LevelTimers&) = delete;
    LevelTimers& operator=(const LevelTimers&) = delete;

    // A one-shot timer of the level.
    platform::TimerId after(platform::Millis delay, std::function<void()> callback) {
        return timers_.start(
            delay, [callback = std::move(callback)](const platform::TimerEvent&) { callback(); }, 1, owner_);
    }
    // One of the level, registered under `name` as well; the name's previous timer runs on unregistered.
    platform::TimerId registered(std::string_view name, platform::Millis delay, std::function<void()> callback) {
        platform::TimerId id = after(delay, std::move(callback));
        stash_.add(name, timers_, id);
        return id;
    }

    void cancel(platform::TimerId id) { timers_.cancel(id); }
    void pause(platform::TimerId id) { timers_.pause(id); }
    void resume(platform::TimerId id) { timers_.resume(id); }
    // Every timer of the level, registered or not (a restart must not be reached by the last
    // round's); the registry's entries are left for the scene's clean-up.
    void cancelOwn() { timers_.cancelOwned(owner_); }
    // Every timer of the registry: paused with the level, resumed with it, cancelled on leaving.
    void pauseRegistry() { stash_.pauseAll(); }
    void resumeRegistry() { stash_.resumeAll(); }
    void cancelRegistry() { stash_.cancelAll(); }

private:
    platform::TimerService& timers_;
    game::TimerStash& stash_;
    platform::OwnerId owner_;
};

}  // namespace stallora::level

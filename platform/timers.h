// One-shot and repeating timers on the virtual clock. Ids are never reused, so a stale id is
// harmless: cancelling, pausing or resuming an absent or finished timer does nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <utility>

#include "platform/clock.h"
#include "platform/owner.h"

namespace stallora::platform {

using TimerId = std::uint64_t;
inline constexpr TimerId kNoTimer = 0;

struct TimerEvent {
    TimerId id;
    int count;  // 1 on the first firing, 2 on the second, ...
};

class TimerService {
public:
    using Callback = std::function<void(const TimerEvent&)>;

    explicit TimerService(Clock& clock) : clock_(clock) {}

    // Fires `iterations` times, every `delay` ms (0 iterations: forever). The callback may cancel
    // this or any timer and start new ones.
    TimerId start(Millis delay, Callback callback, int iterations = 1, OwnerId owner = kCurrentOwner);
    // Returns the time that was left, or -1 when the timer was not running.
    Millis cancel(TimerId id);
    // Pause keeps the remaining time; resume continues from there. Both return the remaining time
    // (or -1 when there was nothing to pause or resume).
    Millis pause(TimerId id);
    Millis resume(TimerId id);
    void cancelOwned(OwnerId owner);

    bool active(TimerId id) const { return timers_.count(id) != 0; }
    bool paused(TimerId id) const;
    Millis remaining(TimerId id) const;  // -1 when not running
    Millis dueAt(TimerId id) const;      // -1 when not running or paused
    std::size_t count() const { return timers_.size(); }

    // Moves the clock to `target`, firing every due timer in order of due time (ties in the
    // order they were started). During a callback the clock reads that timer's due time.
    void advanceTo(Millis target);

private:
    struct Timer {
        Millis delay;
        Callback callback;
        int iterations;
        int fired = 0;
        Millis due = 0;        // when running
        Millis remaining = 0;  // when paused
        bool isPaused = false;
        OwnerId owner;
        std::uint64_t seq = 0;
    };
    using QueueKey = std::pair<Millis, std::uint64_t>;  // (due, sequence)

    void schedule(TimerId id, Timer& t, Millis due);
    void unschedule(const Timer& t);

    Clock& clock_;
    std::map<TimerId, Timer> timers_;
    std::map<QueueKey, TimerId> queue_;
    TimerId lastId_ = kNoTimer;
    std::uint64_t lastSeq_ = 0;
};

}  // namespace stallora::platform

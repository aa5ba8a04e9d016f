/*
 * Timers live in two maps: one by id with their state, and a queue ordered by due time and then
 * sequence number, holding just the running ones. Starting, resuming and repeating add a queue
 * entry; pausing and cancelling remove it. advanceTo works through the queue up to a target time,
 * setting the clock and running callbacks under the timer's owner. The maps must change together,
 * since advanceTo expects a queued id to exist.
 */
#include "platform/timers.h"

#include <vector>

namespace stallora::platform {

TimerId TimerService::start(Millis delay, Callback callback, int iterations, OwnerId owner) {
    if (delay < 0) delay = 0;
    TimerId id = ++lastId_;
    Timer t{delay, std::move(callback), iterations < 0 ? 1 : iterations, 0, 0, 0, false,
            owner == kCurrentOwner ? currentOwner() : owner, 0};
    auto& stored = timers_.emplace(id, std::move(t)).first->second;
    schedule(id, stored, clock_.now() + delay);
    return id;
}

// The fresh sequence number keeps the key unique and places a resumed or repeated timer behind
// those already queued for the same ms.
void TimerService::schedule(TimerId id, Timer& t, Millis due) {
    t.due = due;
    t.seq = ++lastSeq_;
    queue_.emplace(QueueKey{t.due, t.seq}, id);
}

void TimerService::unschedule(const Timer& t) {
    if (!t.isPaused) queue_.erase(QueueKey{t.due, t.seq});
}

Millis TimerService::cancel(TimerId id) {
    auto it = timers_.find(id);
    if (it == timers_.end()) return -1;
    Millis left = remaining(id);
    unschedule(it->second);
    timers_.erase(it);
    return left;
}

Millis TimerService::pause(TimerId id) {
    auto it = timers_.find(id);
    if (it == timers_.end() || it->second.isPaused) return -1;
    Timer& t = it->second;
    // Must come before isPaused is set: unschedule skips paused timers, so the entry would stay
    // queued and still fire.
    unschedule(t);
    t.remaining = t.due - clock_.now();
    if (t.remaining < 0) t.remaining = 0;
    t.isPaused = true;
    return t.remaining;
}

Millis TimerService::resume(TimerId id) {
    auto it = timers_.find(id);
    if (it == timers_.end() || !it->second.isPaused) return -1;
    Timer& t = it->second;
    t.isPaused = false;
    schedule(id, t, clock_.now() + t.remaining);
    return t.remaining;
}

void TimerService::cancelOwned(OwnerId owner) {
    std::vector<TimerId> doomed;
    for (const auto& [id, t] : timers_)
        if (t.owner == owner) doomed.push_back(id);
    for (TimerId id : doomed) cancel(id);
}

bool TimerService::paused(TimerId id) const {
    auto it = timers_.find(id);
    return it != timers_.end() && it->second.isPaused;
}

Millis TimerService::remaining(TimerId id) const {
    auto it = timers_.find(id);
    if (it == timers_.end()) return -1;
    if (it->second.isPaused) return it->second.remaining;
    Millis left = it->second.due - clock_.now();
    return left < 0 ? 0 : left;
}

Millis TimerService::dueAt(TimerId id) const {
    auto it = timers_.find(id);
    if (it == timers_.end() || it->second.isPaused) return -1;
    return it->second.due;
}

void TimerService::advanceTo(Millis target) {
    // The head is read afresh on each pass, so timers a callback starts or cancels count at once.
    // With delay 10 and 3 iterations from time 0, advanceTo(25) fires at 10 and 20 and leaves 30
    // queued.
    while (!queue_.empty()) {
        auto first = queue_.begin();
        if (first->first.first > target) break;
        TimerId id = first->second;
        queue_.erase(first);
        Timer& t = timers_.at(id);
        clock_.set(t.due);
        t.fired++;
        TimerEvent event{id, t.fired};
        bool last = t.iterations != 0 && t.fired >= t.iterations;
        // Copy the callback: it may cancel its own timer, which destroys the stored one.
        Callback callback = t.callback;
        OwnerId owner = t.owner;
        // Settled before the callback runs, so that a cancel or pause made inside it also stops
        // the next firing.
        if (last) {
            timers_.erase(id);
        } else {
            // A zero delay repeating timer still moves on by one ms so that it cannot stall time.
            schedule(id, t, t.due + (t.delay > 0 ? t.delay : 1));
        }
        OwnerScope scope(owner);
        callback(event);
    }
    clock_.set(target);
}

}  // namespace stallora::platform

#include "app/timer_stash.h"

namespace stallora::app {

void TimerStash::add(std::string_view name, platform::TimerService& timers, platform::TimerId id) {
    auto it = entries_.find(name);
    if (it == entries_.end()) {
        entries_.emplace(std::string(name), Entry{&timers, id});
    } else {
        it->second = Entry{&timers, id};
    }
}

platform::TimerId TimerStash::find(std::string_view name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? platform::kNoTimer : it->second.id;
}

void TimerStash::cancelAll() {
    // Swap first: a cancelled timer's owner may register again while we walk the list.
    auto doomed = std::move(entries_);
    entries_.clear();
    for (auto& [name, entry] : doomed) entry.timers->cancel(entry.id);
}

void TimerStash::pauseAll() {
    for (auto& [name, entry] : entries_) entry.timers->pause(entry.id);
}

void TimerStash::resumeAll() {
    for (auto& [name, entry] : entries_) entry.timers->resume(entry.id);
}

TimerStash& timerStash() {
    static TimerStash stash;
    return stash;
}

void cancelAllTimers() { timerStash().cancelAll(); }
void pauseAllTimers() { timerStash().pauseAll(); }
void resumeAllTimers() { timerStash().resumeAll(); }

}  // namespace stallora::app

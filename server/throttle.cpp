#include "server/throttle.h"

#include <algorithm>

namespace stallora::server {

Throttle::Throttle(const Clock& clock, ThrottlePolicy policy) : clock_(clock), policy_(policy) {}

std::optional<std::int64_t> Throttle::lockedForMs(const std::string& address) {
    std::lock_guard lock(mutex_);
    auto found = entries_.find(address);
    if (found == entries_.end()) return std::nullopt;
    std::int64_t now = clock_.nowMs();
    if (found->second.lockedUntilMs > now) return found->second.lockedUntilMs - now;
    return std::nullopt;
}

void Throttle::recordFailure(const std::string& address) {
    std::lock_guard lock(mutex_);
    std::int64_t now = clock_.nowMs();
    if (entries_.size() >= policy_.maxAddresses && !entries_.count(address)) forgetStale(now);
    if (entries_.size() >= policy_.maxAddresses && !entries_.count(address)) {
        // Still full of live entries: drop the one that failed longest ago.
        auto oldest = std::min_element(entries_.begin(), entries_.end(), [](auto& a, auto& b) {
            return a.second.lastFailureMs < b.second.lastFailureMs;
        });
        entries_.erase(oldest);
    }
    Entry& entry = entries_[address];
    if (entry.failures > 0 && now - entry.lastFailureMs >= policy_.forgetAfterMs) entry = {};
    ++entry.failures;
    entry.lastFailureMs = now;
    int over = entry.failures - policy_.freeFailures;
    if (over > 0) {
        int shift = std::min(over - 1, 30);
        std::int64_t lockMs = std::min(policy_.firstLockMs << shift, policy_.maxLockMs);
        entry.lockedUntilMs = now + lockMs;
    }
}

void Throttle::recordSuccess(const std::string& address) {
    std::lock_guard lock(mutex_);
    entries_.erase(address);
}

void Throttle::forgetStale(std::int64_t now) {
    std::erase_if(entries_, [&](const auto& item) {
        return item.second.lockedUntilMs <= now &&
               now - item.second.lastFailureMs >= policy_.forgetAfterMs;
    });
}

}  // namespace stallora::server

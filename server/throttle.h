// Slows down guessing: after a few failed logins or registrations from one address, that
// address is refused for a window that doubles with every further failure. Nothing sleeps; the
// refusal is an answer. Thread-safe; time comes from the service's clock.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "server/clock.h"

namespace stallora::server {

struct ThrottlePolicy {
    int freeFailures = 5;                   // failures allowed before the first lock-out
    std::int64_t firstLockMs = 1'000;       // then 1 s, 2 s, 4 s, ...
    std::int64_t maxLockMs = 15 * 60'000;   // ... up to 15 minutes
    std::int64_t forgetAfterMs = 60 * 60'000;  // an hour without failures starts afresh
    std::size_t maxAddresses = 10'000;      // bounded memory under a flood of addresses
};

class Throttle {
public:
    explicit Throttle(const Clock& clock, ThrottlePolicy policy = {});

    // How long the address must still wait, or nothing when it may try.
    std::optional<std::int64_t> lockedForMs(const std::string& address);
    void recordFailure(const std::string& address);
    void recordSuccess(const std::string& address);

private:
    struct Entry {
        int failures = 0;
        std::int64_t lastFailureMs = 0;
        std::int64_t lockedUntilMs = 0;
    };
    void forgetStale(std::int64_t now);

    const Clock& clock_;
    ThrottlePolicy policy_;
    std::mutex mutex_;
    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace stallora::server

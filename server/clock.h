// The service's notion of "now", in wall-clock milliseconds since the Unix epoch. Token expiry,
// the login throttle and the discount dates read it; tests hand in a clock they move by hand.
#pragma once

#include <atomic>
#include <cstdint>

namespace stallora::server {

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t nowMs() const = 0;
};

class SystemClock final : public Clock {
public:
    std::int64_t nowMs() const override;
};

// Moves only when told; safe to read from the server's worker threads.
class ManualClock final : public Clock {
public:
    explicit ManualClock(std::int64_t startMs = 1'800'000'000'000) : now_(startMs) {}
    std::int64_t nowMs() const override { return now_.load(); }
    void advance(std::int64_t ms) { now_ += ms; }
    void set(std::int64_t ms) { now_ = ms; }

private:
    std::atomic<std::int64_t> now_;
};

}  // namespace stallora::server

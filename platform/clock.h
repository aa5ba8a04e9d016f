// The one virtual clock of a run, in milliseconds. The desktop loop advances it by real elapsed
// time; tests and headless runs advance it by hand. Nothing in the game reads wall-clock time.
#pragma once

#include <cstdint>

namespace stallora::platform {

using Millis = std::int64_t;

class Clock {
public:
    Millis now() const { return now_; }
    // Only the timer service and the main loop move time; it never goes backwards.
    void set(Millis t) { if (t > now_) now_ = t; }

private:
    Millis now_ = 0;
};

}  // namespace stallora::platform

/*
 * Turns the system's wall clock into milliseconds; it can jump when reset.
 */
#include "server/clock.h"

#include <chrono>

namespace stallora::server {

std::int64_t SystemClock::nowMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace stallora::server

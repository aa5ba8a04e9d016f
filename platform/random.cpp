#include "platform/random.h"

#include <algorithm>

namespace stallora::platform {

int Random::uniform(int lo, int hi) {
    if (hi <= lo) return lo;
    // Rejection sampling by hand, so a seed gives the same run with any standard library.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
    const std::uint64_t limit = std::mt19937_64::max() - std::mt19937_64::max() % span;
    std::uint64_t draw;
    do {
        draw = engine_();
    } while (draw >= limit);
    return static_cast<int>(lo + static_cast<std::int64_t>(draw % span));
}

int ScriptedRandom::uniform(int lo, int hi) {
    if (hi < lo) hi = lo;
    if (queue_.empty()) return lo;
    int value = queue_.front();
    queue_.pop_front();
    return std::clamp(value, lo, hi);
}

}  // namespace stallora::platform

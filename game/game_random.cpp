/*
 * Holds the run's shared random source, built with seed 0 on first use and replaced whole by
 * either setter.
 */
#include "game/game_random.h"

#include <memory>
#include <random>

namespace stallora::game {

namespace {
std::unique_ptr<platform::Random>& source() {
    static std::unique_ptr<platform::Random> random = std::make_unique<platform::Random>(0);
    return random;
}
}  // namespace

// The reference dangles once the source is replaced.
platform::Random& gameRandom() { return *source(); }

void seedGameRandom(std::optional<std::uint64_t> seed) {
    std::uint64_t value = seed ? *seed : (std::uint64_t(std::random_device{}()) << 32) ^ std::random_device{}();
    source() = std::make_unique<platform::Random>(value);
}

void setGameRandom(std::unique_ptr<platform::Random> random) {
    // Null is ignored, because gameRandom dereferences the source unchecked.
    if (random) source() = std::move(random);
}

}  // namespace stallora::game

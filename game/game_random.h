// The run's one random source, seeded from --seed (or from the machine when no seed is given).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/random.h"

namespace stallora::game {

platform::Random& gameRandom();
// A new source for the run; tests may put a scripted one in its place.
void seedGameRandom(std::optional<std::uint64_t> seed);
void setGameRandom(std::unique_ptr<platform::Random> source);

}  // namespace stallora::game

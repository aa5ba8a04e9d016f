// A small seeded random source, so that every bake draws the same grains, stars and noise.
#pragma once

#include <cstdint>

namespace stallora::artbake {

class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed * 6364136223846793005ULL + 1442695040888963407ULL) {}
  std::uint32_t next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return std::uint32_t(state_ >> 33);
  }
  double uniform() { return next() / 2147483648.0; }  // 0..1
  double signedUniform() { return uniform() * 2 - 1; }

 private:
  std::uint64_t state_;
};

}  // namespace stallora::artbake

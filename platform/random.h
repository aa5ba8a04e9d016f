// The run's one random source. Seeded for play (--seed), scripted for tests that need to decide
// exactly which table orders what.
#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <random>

namespace stallora::platform {

class Random {
public:
    explicit Random(std::uint64_t seed = 0) : engine_(seed) {}
    virtual ~Random() = default;

    // A whole number from lo to hi, both included, every value equally likely (lo when hi < lo).
    virtual int uniform(int lo, int hi);

private:
    std::mt19937_64 engine_;
};

// Hands out queued values in order; a value outside the asked range is clamped into it, and an
// empty queue answers the low end of the range.
class ScriptedRandom : public Random {
public:
    ScriptedRandom(std::initializer_list<int> values = {}) : queue_(values) {}

    void push(int value) { queue_.push_back(value); }
    void push(std::initializer_list<int> values) { queue_.insert(queue_.end(), values); }
    std::size_t pending() const { return queue_.size(); }

    int uniform(int lo, int hi) override;

private:
    std::deque<int> queue_;
};

}  // namespace stallora::platform

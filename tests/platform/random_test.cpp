/*
 * Checks that seeded draws repeat and stay in range, and that the scripted source replays queued
 * values, which lets other tests fix their outcomes.
 */
#include "platform/random.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace stallora::platform {
namespace {

TEST(Random, SameSeedSameDrawsAndEveryValueInRange) {
    Random a(42), b(42), c(43);
    std::vector<int> fromA, fromB, fromC;
    std::map<int, int> counts;
    for (int i = 0; i < 3000; ++i) {
        int v = a.uniform(1, 3);
        fromA.push_back(v);
        fromB.push_back(b.uniform(1, 3));
        fromC.push_back(c.uniform(1, 3));
        ++counts[v];
    }
    EXPECT_EQ(fromA, fromB);
    EXPECT_NE(fromA, fromC);
    ASSERT_EQ(counts.size(), 3u);
    for (auto [value, n] : counts) {
        EXPECT_GE(value, 1);
        EXPECT_LE(value, 3);
        EXPECT_GT(n, 800) << "roughly a third each";
    }
    EXPECT_EQ(a.uniform(7, 7), 7);
    // A reversed range yields its first bound.
    EXPECT_EQ(a.uniform(5, 2), 5);
    // The span of 4,000,000,000 overflows a 32-bit int, so it needs wider arithmetic.
    int wide = a.uniform(-2000000000, 2000000000);
    EXPECT_GE(wide, -2000000000);
}

TEST(ScriptedRandom, QueuedValuesInOrderClampedThenTheLowEnd) {
    ScriptedRandom r{3, 25, -4};
    r.push(12);
    EXPECT_EQ(r.pending(), 4u);
    EXPECT_EQ(r.uniform(1, 20), 3);
    EXPECT_EQ(r.uniform(1, 20), 20);
    // Each draw uses up one value and clamps it to that draw's range: -4 becomes 0.
    EXPECT_EQ(r.uniform(0, 2), 0);
    EXPECT_EQ(r.uniform(0, 12), 12);
    EXPECT_EQ(r.uniform(600, 1400), 600);
    EXPECT_EQ(r.pending(), 0u);
}

}  // namespace
}  // namespace stallora::platform

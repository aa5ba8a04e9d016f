/*
 * Checks that hasCollided reports an overlap only when two boxes meet on both axes, and that a
 * null on either side counts as no collision.
 */
#include <gtest/gtest.h>

#include <vector>

#include "scenes/level/collision.h"

namespace stallora::level {
namespace {

struct OverlapCase {
    const char* what;
    Rect a;
    Rect b;
    bool overlap;
};

TEST(HasCollided, BoundingBoxesTouchingEdgesIncluded) {
    // Rectangles are given by centre and size: a box of width 10 centred at x = 10 starts at 5 and
    // touches the zone, while at 10.01 a gap opens.
    const Rect zone{0, 0, 10, 10};  // from -5 to 5
    const std::vector<OverlapCase> cases{
        {"same", zone, zone, true},
        {"inside", {1, 1, 2, 2}, zone, true},
        {"around", {0, 0, 40, 40}, zone, true},
        {"right edge touches", {10, 0, 10, 10}, zone, true},
        {"bottom edge touches", {0, 10, 10, 10}, zone, true},
        {"just right of it", {10.01, 0, 10, 10}, zone, false},
        {"just above it", {0, -10.01, 10, 10}, zone, false},
        {"overlaps in x only", {3, 30, 10, 10}, zone, false},
        {"overlaps in y only", {30, 3, 10, 10}, zone, false},
        {"a thin bar across", {0, 0, 100, 1}, zone, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(hasCollided(c.a, c.b), c.overlap);
        // Swapping the arguments must not change the answer.
        EXPECT_EQ(hasCollided(c.b, c.a), c.overlap);
    }
    EXPECT_FALSE(hasCollided(&zone, nullptr));
    EXPECT_FALSE(hasCollided(nullptr, &zone));
}

}  // namespace
}  // namespace stallora::level

#include <gtest/gtest.h>

#include "scenes/cooking/kitchen_layout.h"

namespace stallora::cooking {
namespace {

struct OverlapCase {
    const char* what;
    Rect a;
    Rect b;
    bool overlap;
};

TEST(HasCollided, BoundingBoxesTouchingEdgesIncluded) {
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
        EXPECT_EQ(hasCollided(c.b, c.a), c.overlap);
    }
    EXPECT_FALSE(hasCollided(&zone, nullptr));
    EXPECT_FALSE(hasCollided(nullptr, &zone));
}

TEST(ZonesHit, DroppedObjectsFindTheKitchenZones) {
    // A raw clam (70 × 45 at 0.8) dropped right on wok 0's food position.
    ZoneSet onWok = zonesHit({4, 82, 56, 36});
    EXPECT_TRUE(onWok.has(Zone::Wok0));
    EXPECT_FALSE(onWok.has(Zone::Wok1));
    EXPECT_FALSE(onWok.has(Zone::Board));
    // Between the woks, wide enough to reach both zones.
    ZoneSet between = zonesHit({-59, 82, 60, 20});
    EXPECT_TRUE(between.has(Zone::Wok0));
    EXPECT_TRUE(between.has(Zone::Wok1));
    // The plated dish over the middle table.
    EXPECT_TRUE(zonesHit({10, -2, 88, 43}).has(Zone::Table1));
    // The opener on the bottle cap.
    EXPECT_TRUE(zonesHit({-220, -6, 33, 29}).has(Zone::BottleCap));
    // Far off on the counter's right end: nothing.
    EXPECT_TRUE(zonesHit({230, 150, 10, 10}).empty());
}

}  // namespace
}  // namespace stallora::cooking

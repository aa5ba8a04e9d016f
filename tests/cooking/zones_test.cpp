// The kitchen's drop zones, found by the shared overlap test.
#include <gtest/gtest.h>

#include "scenes/cooking/kitchen_layout.h"

namespace stallora::cooking {
namespace {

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

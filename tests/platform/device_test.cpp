/*
 * Checks the path from a device's model and pixels to a content area, and from a content area to a
 * viewport that maps stage units to pixels. The stage has its origin in the middle of the screen,
 * and the viewport keeps the content's proportions. The device profiles are checked for the
 * portrait pixel sizes that the content rules take as input.
 */
#include "platform/device.h"

#include <gtest/gtest.h>

namespace stallora::platform {
namespace {

TEST(ContentArea, FirstMatchingRuleOfTheDeviceTable) {
    struct Case {
        const char* model;
        int w, h;  // portrait pixels
        // The landscape size in stage units. Widths are not simply 320 times the ratio: 1.71 would
        // give 547.2, the table gives 546.
        double contentWidth, contentHeight;
    } cases[] = {
        {"iPad", 768, 1024, 480, 360},   {"iPad", 640, 1136, 480, 360},     // iPad whatever its pixels
        {"iPhone", 640, 1136, 568, 320}, {"iPhone", 640, 960, 480, 320},    // 960 high is not "tall"
        {"iPod touch", 640, 1136, 568, 320},
        {"Nexus 5", 1000, 1780, 570, 320},  // 1.78
        {"Nexus 7", 1000, 1710, 546, 320},  // 1.71
        {"Galaxy", 480, 800, 533, 320},     // 1.667
        {"Tab", 1000, 1600, 512, 320},      // 1.6
    };
    for (const auto& c : cases) {
        ContentArea a = contentAreaFor(c.model, c.w, c.h);
        EXPECT_DOUBLE_EQ(a.width, c.contentWidth) << c.model << " " << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(a.height, c.contentHeight) << c.model << " " << c.w << "x" << c.h;
    }
    // A 570 wide area has 90 units more than 480, half of them on each side.
    EXPECT_DOUBLE_EQ(contentAreaFor("Nexus 5", 1080, 1920).marginX(), 45);
}

TEST(ContentArea, LetterboxCentresTheContentInThePixels) {
    Viewport v = Viewport::fit({480, 320}, 1024, 768);
    // The smaller of 1024 / 480 = 2.13 and 768 / 320 = 2.4 wins, so nothing is cut off.
    EXPECT_DOUBLE_EQ(v.scale, 1024.0 / 480);
    EXPECT_NEAR(v.toPixelX(0), 512, 1e-9);
    EXPECT_NEAR(v.toPixelY(0), 384, 1e-9);
    EXPECT_DOUBLE_EQ(v.offsetX, 0);
    // The content is 682.67 pixels high, which leaves a bar of 42.67 at each end.
    EXPECT_NEAR(v.offsetY, (768 - 320 * 1024.0 / 480) / 2, 1e-9);  // bars above and below
    EXPECT_NEAR(v.toStageX(v.toPixelX(-123)), -123, 1e-9);
}

TEST(DeviceProfiles, EveryProfileHasAModelAndPixels) {
    for (const auto& p : deviceProfiles()) {
        EXPECT_FALSE(p.model.empty()) << p.name;
        EXPECT_GT(p.pixelWidth, 0) << p.name;
        EXPECT_LT(p.pixelWidth, p.pixelHeight) << p.name;
    }
    EXPECT_TRUE(findDeviceProfile("iphone-tall"));
    EXPECT_FALSE(findDeviceProfile("toaster"));
}

}  // namespace
}  // namespace stallora::platform

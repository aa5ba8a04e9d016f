/*
 * Holds the device table and the arithmetic from a device to its logical screen and on to real
 * pixels. contentAreaFor() takes portrait pixel sizes, while Viewport::fit() takes the landscape
 * screen.
 */
#include "platform/device.h"

#include <algorithm>

namespace stallora::platform {

// Built on the first call and kept, so the returned reference stays valid.
const std::vector<DeviceProfile>& deviceProfiles() {
    static const std::vector<DeviceProfile> profiles = {
        {"iphone", "iPhone", "iPhone OS", "6.1", false, 640, 960},
        {"iphone-tall", "iPhone", "iPhone OS", "7.0", false, 640, 1136},
        {"iphone-old", "iPhone", "iPhone OS", "3.1.3", false, 320, 480},
        {"ipad", "iPad", "iPhone OS", "6.1", false, 768, 1024},
        {"android-16x9", "Nexus 5", "Android", "4.4.2", false, 1080, 1920},
        {"android-wide", "Nexus 7", "Android", "4.2.2", false, 600, 1024},
        {"android-medium", "Galaxy S2", "Android", "4.0.4", false, 480, 800},
        {"android-16x10", "Nexus 10", "Android", "4.4.2", false, 800, 1280},
        {"android-old", "Nexus One", "Android", "2.3.7", false, 480, 800},
        {"simulator", "iPhone", "Mac OS X", "10.8.5", true, 640, 960},
    };
    return profiles;
}

std::optional<DeviceProfile> findDeviceProfile(const std::string& name) {
    for (const auto& p : deviceProfiles())
        if (p.name == name) return p;
    return std::nullopt;
}

std::string deviceProfileNames() {
    std::string out;
    for (const auto& p : deviceProfiles()) out += (out.empty() ? "" : ", ") + p.name;
    return out;
}

ContentArea contentAreaFor(const std::string& model, int pixelWidth, int pixelHeight) {
    // Short side × long side as the table gives them; landscape swaps them.
    auto area = [](double shortSide, double longSide) { return ContentArea{longSide, shortSide}; };
    // Must come before the "iP" test, which an iPad's name would pass too.
    if (model.rfind("iPad", 0) == 0) return area(360, 480);
    if (model.rfind("iP", 0) == 0) return pixelHeight > 960 ? area(320, 568) : area(320, 480);
    // Long side over short side: 1080 × 1920 gives 1.78 and a length of 570, 600 × 1024 gives
    // 1.707 and 546, 480 × 800 gives 1.667 and 533. A width of 0 falls through to 512.
    double ratio = pixelWidth > 0 ? double(pixelHeight) / double(pixelWidth) : 0;
    if (ratio > 1.72) return area(320, 570);
    if (ratio > 1.7) return area(320, 546);
    if (ratio > 1.66) return area(320, 533);
    return area(320, 512);
}

Viewport Viewport::fit(ContentArea content, int pixelWidth, int pixelHeight) {
    Viewport v;
    v.content = content;
    v.pixelWidth = pixelWidth;
    v.pixelHeight = pixelHeight;
    // The smaller ratio lets both sides fit. For 480 × 320 in 1136 × 640 pixels it is 2, which
    // leaves 88 pixels on the left and right.
    v.scale = std::min(pixelWidth / content.width, pixelHeight / content.height);
    v.offsetX = (pixelWidth - content.width * v.scale) / 2;
    v.offsetY = (pixelHeight - content.height * v.scale) / 2;
    return v;
}

}  // namespace stallora::platform

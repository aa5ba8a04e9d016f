// Device profiles (what the phone reports: model, platform, OS version, simulator, pixels) and
// the content area, the logical screen chosen from the model and the pixel size.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace stallora::platform {

struct DeviceProfile {
    std::string name;             // "iphone", "android-16x9", ... (--device)
    std::string model;            // "iPhone", "iPad", "Nexus 5", ...
    std::string platformName;     // "iPhone OS", "Android", "Mac OS X"
    std::string platformVersion;  // "6.1", "4.4.2", ...
    bool simulator = false;
    int pixelWidth = 0, pixelHeight = 0;  // portrait: width is the short side
};

const std::vector<DeviceProfile>& deviceProfiles();
std::optional<DeviceProfile> findDeviceProfile(const std::string& name);
std::string deviceProfileNames();  // "iphone, iphone-tall, ..." for messages

// The logical screen in landscape: width is the long side.
struct ContentArea {
    double width = 480, height = 320;
    // Letterbox margins around the 480 × 320 stage.
    double marginX() const { return (width - 480) / 2; }
    double marginY() const { return (height - 320) / 2; }
};
ContentArea contentAreaFor(const std::string& model, int pixelWidth, int pixelHeight);

// Where the content area lands in a screen of pixels: scaled to fit, centred (letterbox).
struct Viewport {
    ContentArea content;
    int pixelWidth = 480, pixelHeight = 320;  // landscape
    double scale = 1;                         // pixels per content unit
    double offsetX = 0, offsetY = 0;          // pixel position of the content's top-left corner

    static Viewport fit(ContentArea content, int pixelWidth, int pixelHeight);
    // Stage units (from the stage centre) to pixels and back.
    double toPixelX(double x) const { return offsetX + (x + content.width / 2) * scale; }
    double toPixelY(double y) const { return offsetY + (y + content.height / 2) * scale; }
    double toStageX(double px) const { return (px - offsetX) / scale - content.width / 2; }
    double toStageY(double py) const { return (py - offsetY) / scale - content.height / 2; }
};

}  // namespace stallora::platform

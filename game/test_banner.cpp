/*
 * Keeps the testApp flag and a banner image on the stage in step. The banner is found again by its
 * name among the stage's children, so no pointer is kept and switching on twice adds no second
 * one.
 */
#include "game/test_banner.h"

#include "game/globals.h"
#include "platform/display/display.h"
#include "platform/runtime.h"

namespace stallora::game {

namespace {
constexpr const char* kBannerName = "testBanner";
constexpr const char* kBannerFile = "images/test_banner.png";
constexpr double kWidth = 480, kHeight = 41, kCentreFromTop = 300;
}  // namespace

void setTestApp(bool on) {
    globals().testApp = on;
    auto& rt = platform::runtime();
    platform::Group& stage = rt.stage();
    platform::Node* existing = nullptr;
    for (const auto& child : stage.children())
        if (child->name == kBannerName) existing = child.get();
    if (!on) {
        if (existing) existing->removeSelf();
        return;
    }
    if (existing) return;
    // Right above the scenes, below ads and alerts.
    auto banner = std::make_unique<platform::Image>(kBannerFile, kWidth, kHeight);
    banner->name = kBannerName;
    // Stage y is 0 at mid-screen: on a height of 960 the centre lies at -480 + 300 = -180.
    banner->y = -rt.content().height / 2 + kCentreFromTop;
    stage.insert(stage.indexOf(rt.sceneLayer()) + 1, std::move(banner));
}

}  // namespace stallora::game

/*
 * Forwards the game's ad calls to the platform's ad service and computes how far a screen block
 * must drop to clear the banner.
 */
#include "game/ad_banner.h"

#include "game/globals.h"
#include "platform/log.h"
#include "platform/services/ads.h"

namespace stallora::game {

void initAds() {
    platform::services::ads().init(globals().adNetwork, globals().appID, [](const platform::services::AdEvent& e) {
        if (e.isError) platform::consoleLine("Error Loading Ad");
    });
}

bool showAd(const std::string& kind) {
    auto& ads = platform::services::ads();
    if (!ads.initialised()) return false;
    platform::consoleLine("showAd");
    ads.show(kind, 0, 0);
    return true;
}

void hideAd() { platform::services::ads().hide(); }

std::optional<platform::Bounds> shownBanner() { return platform::services::ads().bannerBounds(); }

double dropBelowBanner(const platform::Bounds& block, const std::optional<platform::Bounds>& banner, double gap) {
    if (!banner || block.empty) return 0;
    // Only a real overlap counts: a block that just touches the banner's edge stays.
    const platform::Bounds& b = *banner;
    bool covered = block.xMin < b.xMax && block.xMax > b.xMin && block.yMin < b.yMax && block.yMax > b.yMin;
    // With a banner ending at y 50, a gap of 10 and an overlapping block starting at y 20, the
    // result is 50 + 10 - 20 = 40, which puts the block's top at 60.
    return covered ? b.yMax + gap - block.yMin : 0;
}

}  // namespace stallora::game

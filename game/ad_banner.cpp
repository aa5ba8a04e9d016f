/*
 * Passes the game's banner calls on to the platform's ad service; until that service reports
 * itself initialised, showAd does nothing and returns false.
 */
#include "game/ad_banner.h"

#include "game/globals.h"
#include "platform/log.h"
#include "platform/services/ads.h"

namespace stallora::game {

void initAds() {
    platform::services::ads().init(globals().adNetwork, globals().appID, [](const platform::services::AdEvent& e) {
        // Only errors reach the console; other events are dropped here.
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

}  // namespace stallora::game

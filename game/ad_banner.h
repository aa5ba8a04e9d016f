// Banner advertising for every screen: `showAd` puts an ad at the screen origin (the top-left
// corner of the visible screen, outside the stage when there are letterbox margins).
#pragma once

#include <optional>
#include <string>

#include "platform/display/geometry.h"

namespace stallora::game {

// Initialises the ad network with `adNetwork`, `appID` and a listener that prints
// "Error Loading Ad" when an ad fails to load. Start-up calls it only when `have_ads` is true.
void initAds();

// Exists only once the ads are initialised: prints "showAd" and shows an ad of the kind (the game
// uses "banner") at the screen origin. False, doing nothing, before that (no `have_ads`).
bool showAd(const std::string& kind);

// Hides the banner through the ad network (screens that hand over to a tutorial or a level).
void hideAd();

// Where the banner lies (stage units) while one shows: screens keep their words out from under it.
std::optional<platform::Bounds> shownBanner();

// How far down a block of a screen must move so that nothing of it lies under the banner: to `gap`
// below the banner's bottom when the two overlap, else 0 (also when no banner shows).
double dropBelowBanner(const platform::Bounds& block, const std::optional<platform::Bounds>& banner, double gap);

}  // namespace stallora::game

// Every picture a round in the kitchen may show, at the size it shows it: what the view builds
// on entry, the food that comes and goes in play, and what every level shows (score line, pause
// screen, results). The loading scene before the kitchen has them made while it shows, so
// entering the level waits for nothing.
#pragma once

#include <vector>

#include "platform/device.h"
#include "platform/display/picture_need.h"
#include "scenes/cooking/owned.h"

namespace stallora::cooking {

// For the level and the tools owned (whose pictures differ), on this content area.
std::vector<platform::PictureNeed> kitchenPictures(int level, const Owned& owned, const platform::ContentArea& screen);

}  // namespace stallora::cooking

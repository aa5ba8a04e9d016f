// The sounds both kinds of level and the screens around them share.
#pragma once

#include <string_view>

#include "game/tap_sound.h"

namespace stallora::level {

// Played by every button.
using game::kTapSound;
// The street's music under a level, looping on channel 1.
inline constexpr std::string_view kBackgroundLoop = "sound/street_rest.mp3";

namespace sound {
inline constexpr std::string_view kChop = "sound/chop.mp3";  // the knife, and the signing stamp
inline constexpr std::string_view kWrong = "sound/wrong.mp3";
inline constexpr std::string_view kDeadCock = "sound/deadcock.mp3";
}  // namespace sound

}  // namespace stallora::level

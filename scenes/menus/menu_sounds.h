// Sounds and button pictures the menu screens share.
#pragma once

#include "game/tap_sound.h"

namespace stallora::menus {

using game::kTapSound;
inline constexpr const char* kMenuMusic = "sound/street_rest.mp3";
inline constexpr const char* kLongButton = "images/button_long.png";
inline constexpr const char* kLongButtonPressed = "images/button-over_long.png";

}  // namespace stallora::menus

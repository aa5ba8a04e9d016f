// Sounds and button pictures the menu screens share.
#pragma once

namespace stallora::menus {

inline constexpr const char* kTapSound = "sound/tapsound.mp3";
inline constexpr const char* kMenuMusic = "sound/street_rest.mp3";
inline constexpr const char* kLongButton = "images/button_long.png";
inline constexpr const char* kLongButtonPressed = "images/button-over_long.png";

}  // namespace stallora::menus

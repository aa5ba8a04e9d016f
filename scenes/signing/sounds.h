// The sounds of the results and tutorial screens.
#pragma once

namespace stallora::signing {

// Played by every button.
inline constexpr const char* kTapSound = "sound/tapsound.mp3";

}  // namespace stallora::signing

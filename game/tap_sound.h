// The sound every button of the game plays when it is tapped.
#pragma once

namespace stallora::game {

inline constexpr const char* kTapSound = "sound/tapsound.mp3";

void playTap();

}  // namespace stallora::game

// The sounds the cooking level loads; the score line and the pause screen are the level kinds'
// shared ones.
#pragma once

#include <array>
#include <string_view>

#include "scenes/level/pause_screen.h"
#include "scenes/level/score_line.h"
#include "scenes/level/sounds.h"

namespace stallora::cooking {

using level::kBackgroundLoop;
using level::kLogo;
using level::kPauseScreen;
using level::kScoreLine;
using level::kTapSound;
using level::logoSize;
using level::ScoreLineTexts;
using level::scoreLineTexts;

// Every sound the level loads, and releases when it is cleaned.
extern const std::array<std::string_view, 11> kLevelSounds;

}  // namespace stallora::cooking

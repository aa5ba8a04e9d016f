// The game's sound effects and the street loop, synthesised from the building blocks.
#pragma once

#include "synth.h"

namespace stallora::artbake {

Samples tapSound();
Samples chopSound();
Samples fryingFoodSound();
Samples stirSound();
Samples fireOffSound();
Samples bottleOpenSound();
Samples eatingSound();
Samples toastSound();
Samples wrongSound();
Samples cockroachSound();
// The street loop: ambience with a light tune; exactly kStreetLoopSeconds long, seamless.
inline constexpr double kStreetLoopSeconds = 32;
Samples streetLoop();

}  // namespace stallora::artbake

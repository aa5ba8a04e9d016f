// A small scene that proves the platform end to end until the game's real start-up takes over:
// a draggable picture that glides home, a tap button with a sound, a clock, a flag.
#pragma once

#include "platform/automation/run_main.h"

namespace stallora::app {

// Registers the demo scene and the "level" flag, and enters the scene.
bool startDemo(platform::automation::Launch& launch, bool zarvik);

}  // namespace stallora::app

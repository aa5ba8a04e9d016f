// Start-up: runs once at launch, before any scene exists. Sets the global flags and services in
// their order, registers the scenes and goes to "splash".
#pragma once

#include "platform/automation/run_main.h"

namespace stallora::app {

// The steps of start-up on a runtime whose configuration and edition are already set
// (setUpConfigAndRecords, setZarvikEdition). Registers the game's script flags and the "alert"
// action with the driver.
bool startUp(platform::automation::Launch& launch);

// The steps that need no driver (tests of start-up use it directly).
void startUp(platform::Runtime& runtime);

}  // namespace stallora::app

// The Android back key: asks "EXIT" / "Are You Sure?" with "Yes" and "No"; "Yes" ends the app,
// "No" leaves the screen as it was.
#pragma once

#include "platform/input/events.h"

namespace stallora::app {

// The key handler: true (handled, so the platform's own back action does not happen) for "back"
// in the phase "down", after showing the alert; false for every other key or phase.
bool onKeyEvent(const platform::KeyEvent& event);

// Registers onKeyEvent for the whole run.
void installBackKeyHandler();

}  // namespace stallora::app

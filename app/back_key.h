// The Android back key: asks "EXIT" / "Are You Sure?" with "Yes" and "No"; "Yes" ends the app,
// "No" leaves the screen as it was.
#pragma once

#include "platform/input/events.h"
#include "platform/runtime.h"

namespace stallora::app {

// The key handler: true (handled, so the platform's own back action does not happen) for "back"
// in the phase "down", after showing the alert; false for every other key or phase.
bool onKeyEvent(const platform::KeyEvent& event);

// Registers onKeyEvent for the whole run.
void installBackKeyHandler();

// Whether the run answers the back key: on an Android profile, and in the desktop's window on every
// profile (Escape), since a window has no other way to leave the game than closing it. A browser
// page cannot end itself, so there only an Android profile answers, as before.
bool answersBackKey(const platform::Runtime& rt, bool isAndroid);

}  // namespace stallora::app

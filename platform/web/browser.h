// The browser build's side of the platform: the run loop handed to the browser's frame callback,
// the device profile read off the viewport, the saved files' persistent folder, and the game's
// state offered to the page's script (the same dump the headless driver writes).
#pragma once

#include <string>

#include "platform/automation/run_main.h"

namespace stallora::platform::web {

// The device profile closest to the browser's viewport: the nearest aspect ratio among the
// Android profiles on an Android browser, among the iPhone and iPad profiles elsewhere.
std::string browserDeviceProfile();

// Hands the game to the browser's frame callback and returns at once; the run never ends by
// itself (a closed tab ends it).
int runBrowser(const automation::LaunchOptions& options, const automation::SetupFunction& setup);

// Writes the persistent folder (the saved records and credentials) back to the browser's
// storage; a save calls it so that a closed tab loses nothing that was acknowledged. Several
// calls while one write is still going are folded into one more write after it.
void flushPersistentStorage();

// Keeps the game's language code ("zhtw", "zhcn", "en") where the page's own screens read it
// before the game runs (the loading screen's texts).
void rememberLanguage(const std::string& code);

}  // namespace stallora::platform::web

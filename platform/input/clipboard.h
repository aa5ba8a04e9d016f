// The clipboard's text: the system's while the window's video is up (the desktop), otherwise one
// kept by the run (headless runs and tests), so copy and paste work the same everywhere.
#pragma once

#include <functional>
#include <string>

namespace stallora::platform {

std::string clipboardText();
void setClipboardText(const std::string& text);

// Hears every text the game reads from the clipboard (a recording of the session keeps what was
// pasted); empty: none.
void setClipboardReadListener(std::function<void(const std::string& text)> listener);

}  // namespace stallora::platform

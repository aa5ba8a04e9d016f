// The clipboard's text: the system's while the window's video is up (the desktop), otherwise one
// kept by the run (headless runs and tests), so copy and paste work the same everywhere.
#pragma once

#include <string>

namespace stallora::platform {

std::string clipboardText();
void setClipboardText(const std::string& text);

}  // namespace stallora::platform

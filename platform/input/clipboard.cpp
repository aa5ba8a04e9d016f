#include "platform/input/clipboard.h"

#include <SDL.h>

namespace stallora::platform {

namespace {
std::string& runClipboard() {
    static std::string text;
    return text;
}
bool systemClipboard() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }
}  // namespace

std::string clipboardText() {
    if (!systemClipboard()) return runClipboard();
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
}

void setClipboardText(const std::string& text) {
    if (systemClipboard() && SDL_SetClipboardText(text.c_str()) == 0) return;
    runClipboard() = text;
}

}  // namespace stallora::platform

/*
 * Reads and writes the system clipboard while SDL video is initialised, and a text held in this
 * process otherwise.
 */
#include "platform/input/clipboard.h"

#include <SDL.h>

namespace stallora::platform {

namespace {
std::string& runClipboard() {
    static std::string text;
    return text;
}
std::function<void(const std::string&)>& readListener() {
    static std::function<void(const std::string&)> listener;
    return listener;
}
bool systemClipboard() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }
}  // namespace

std::string clipboardText() {
    std::string out = runClipboard();
    if (systemClipboard()) {
        // SDL hands over its own copy of the text, which the caller must release with SDL_free.
        char* text = SDL_GetClipboardText();
        out = text ? text : "";
        SDL_free(text);
    }
    if (readListener()) readListener()(out);
    return out;
}

void setClipboardReadListener(std::function<void(const std::string& text)> listener) {
    readListener() = std::move(listener);
}

void setClipboardText(const std::string& text) {
    // A failed system write falls through to the run's own text.
    if (systemClipboard() && SDL_SetClipboardText(text.c_str()) == 0) return;
    runClipboard() = text;
}

}  // namespace stallora::platform

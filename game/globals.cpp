/*
 * Keeps one Globals object for the whole process and the helpers that change its sound and font
 * values.
 */
#include "game/globals.h"

#include "platform/runtime.h"

namespace stallora::game {

Globals& globals() {
    static Globals flags;
    return flags;
}

void setSound(bool on) {
    globals().sound = on;
    // Without a runtime only the flag changes.
    if (auto* rt = platform::Runtime::current()) rt->audio().setVolume(on ? 1 : 0);
}

void useChineseFonts() {
    globals().numberFontName = "Helvetica";
    globals().textFontName = "Helvetica";
}

void useFontsFor(const std::string& lang) {
    if (lang == "zhtw" || lang == "zhcn") useChineseFonts();
}

}  // namespace stallora::game

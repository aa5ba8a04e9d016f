#include "platform/web/whole_font.h"

#include <emscripten.h>

#include <fstream>
#include <string>

#include "platform/log.h"
#include "platform/render/fonts.h"
#include "platform/runtime.h"

// Fetches the whole font from the page's origin (tried again after 2, 4, 8 ... at most 30 s while
// the link is down) and hands it to the game, which writes it over the packed one.
EM_JS(void, stalloraFetchWholeFont, (const char* siteName), {
    var name = UTF8ToString(siteName);
    var pause = 2000;
    function attempt() {
        fetch(name, {credentials: 'same-origin'}).then(function(response) {
            if (!response.ok) throw new Error('HTTP ' + response.status);
            return response.arrayBuffer();
        }).then(function(bytes) {
            Module.stalloraWholeFont = new Uint8Array(bytes);
            Module._stallora_whole_font_arrived();
        }, function(error) {
            console.warn('stallora: the whole Chinese font could not be fetched (' + (error && error.message || error) +
                         '); trying again');
            setTimeout(attempt, pause);
            pause = Math.min(30000, pause * 2);
        });
    }
    attempt();
});

namespace stallora::platform::web {

namespace {
Runtime* fontRuntime = nullptr;

// The site's name of the whole font, written by the build beside the packed cut; empty when the
// packed font is whole already.
std::string wholeFontName() {
    std::ifstream in(fontFile("") + ".whole");
    std::string name;
    std::getline(in, name);
    return name;
}
}  // namespace

void fetchWholeFontWhenNeeded(Runtime& runtime) {
    fontRuntime = &runtime;
    onMissingGlyph([] {
        std::string name = wholeFontName();
        if (name.empty()) return;
        consoleLine("text: a character beyond the packed Chinese font; fetching the whole font (" + name + ")");
        stalloraFetchWholeFont(name.c_str());
    });
}

}  // namespace stallora::platform::web

extern "C" {

// The whole font is in the page's hands: the open fonts are closed before their file is replaced.
EMSCRIPTEN_KEEPALIVE void stallora_whole_font_arrived() {
    using namespace stallora::platform;
    closeFonts();
    std::string path = fontFile("");
    EM_ASM({
        FS.writeFile(UTF8ToString($0), Module.stalloraWholeFont);
        Module.stalloraWholeFont = null;
    }, path.c_str());
    consoleLine("text: the whole Chinese font is in");
    if (web::fontRuntime) web::fontRuntime->fontsChanged();
}
}

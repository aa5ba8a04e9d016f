#include "platform/render/fonts.h"

#include <SDL_ttf.h>

#include <cmath>
#include <map>
#include <utility>

#include "platform/display/text.h"
#include "platform/log.h"

namespace stallora::platform {

namespace {
constexpr const char* kSansFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// Open fonts live for the process; the table closes them when the program ends.
struct FontTable {
    std::map<std::pair<std::string, int>, TTF_Font*> open;
    ~FontTable() {
        for (auto& [key, font] : open)
            if (font) TTF_CloseFont(font);
        if (TTF_WasInit()) TTF_Quit();
    }
};

std::map<std::pair<std::string, int>, TTF_Font*>& fonts() {
    static FontTable table;
    return table.open;
}

bool ensureTtf() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() != 0) {
        consoleLineOnce("ttf-init", std::string("text: cannot start SDL_ttf: ") + TTF_GetError());
        return false;
    }
    return true;
}
}  // namespace

std::string fontFile(const std::string& name) {
#ifdef STALLORA_FONT_DIR
    if (name == "JotiOne-Regular" || name == "PermanentMarker") return std::string(STALLORA_FONT_DIR) + "/" + name + ".ttf";
#endif
    return kSansFont;
}

TTF_Font* openFont(const std::string& name, int pixelSize) {
    pixelSize = std::max(1, pixelSize);
    auto key = std::make_pair(name, pixelSize);
    auto& open = fonts();
    if (auto it = open.find(key); it != open.end()) return it->second;
    TTF_Font* font = nullptr;
    if (ensureTtf()) {
        std::string file = fontFile(name);
        font = TTF_OpenFont(file.c_str(), pixelSize);
        if (!font) {
            consoleLineOnce("font:" + name, "text: cannot open font " + name + " (" + file + "), using the sans font");
            font = TTF_OpenFont(kSansFont, pixelSize);
        }
        // The sans font has no bold face of its own: the bold system font is drawn emboldened.
        if (font && name == kSystemFontBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    }
    open.emplace(key, font);
    return font;
}

TextSize measureText(const TextStyle& style, const std::string& text) {
    int size = static_cast<int>(std::lround(style.size));
    TTF_Font* font = openFont(style.font, size);
    if (!font) return {style.size * 0.6 * static_cast<double>(text.size()), style.size};
    if (text.empty()) return {0, static_cast<double>(TTF_FontHeight(font))};
    if (style.wrapWidth > 0) {
        // Wrapping is SDL_ttf's own, so measuring renders it once.
        SDL_Color white{255, 255, 255, 255};
        SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white,
                                                        static_cast<Uint32>(std::lround(style.wrapWidth)));
        if (!s) return {style.wrapWidth, static_cast<double>(TTF_FontHeight(font))};
        TextSize out{static_cast<double>(s->w), static_cast<double>(s->h)};
        SDL_FreeSurface(s);
        return out;
    }
    int w = 0, h = 0;
    TTF_SizeUTF8(font, text.c_str(), &w, &h);
    return {static_cast<double>(w), static_cast<double>(h)};
}

void closeFonts() {
    for (auto& [key, font] : fonts())
        if (font) TTF_CloseFont(font);
    fonts().clear();
}

}  // namespace stallora::platform

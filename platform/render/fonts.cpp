/*
 * Opens fonts by name and pixel size through SDL_ttf, keeps them in one table, and measures text
 * with them. measureText rounds the style's size, gets a font from openFont, which starts SDL_ttf
 * on first need and takes its path from fontFile, and then checks the text for missing glyphs
 * before sizing it. The table owns the font pointers, so callers must not close them or use them
 * after closeFonts. The table and the glyph handler are shared statics without locking.
 */
#include "platform/render/fonts.h"

#include <filesystem>

#include "platform/storage/install_paths.h"

#include <SDL_ttf.h>

#include <cmath>
#include <map>
#include <utility>

#include "platform/log.h"

namespace stallora::platform {

namespace {
constexpr const char* kSansFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
// Bold faces of a sans font with Chinese, where installed (face 2 of Noto's collection is the
// simplified Chinese one, which also draws the traditional characters the game uses). Without
// one, SDL_ttf draws the sans font bold.
struct BoldFace {
    const char* file;
    long index;
};
constexpr BoldFace kBoldFaces[] = {{"/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", 2}};

const BoldFace* installedBoldFace() {
    // The probe runs once and its result, even nullptr, is kept for the whole run, so fontFile and
    // openFont agree on whether a bold face exists.
    static const BoldFace* found = [] {
        for (const BoldFace& face : kBoldFaces)
            if (SDL_RWops* f = SDL_RWFromFile(face.file, "rb")) {
                SDL_RWclose(f);
                return &face;
            }
        return static_cast<const BoldFace*>(nullptr);
    }();
    return found;
}

// Open fonts live for the process; the table closes them when the program ends.
struct FontTable {
    std::map<std::pair<std::string, int>, TTF_Font*> open;
    ~FontTable() {
        for (auto& [key, font] : open)
            if (font) TTF_CloseFont(font);
        // SDL_ttf is shut down only after the fonts are closed, since a font must not be closed
        // once the library has quit.
        if (TTF_WasInit()) TTF_Quit();
    }
};

std::map<std::pair<std::string, int>, TTF_Font*>& fonts() {
    static FontTable table;
    return table.open;
}

std::function<void()>& missingGlyphHandler() {
    static std::function<void()> handler;
    return handler;
}

// The code points of UTF-8 text beyond ASCII (which every font the game uses draws).
template <typename Visit>
void forEachNonAscii(const std::string& text, Visit visit) {
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        // The lead byte tells how many continuation bytes follow. For C3 A9, extra is 1, the lead
        // leaves 3, and (3 << 6) | 0x29 gives U+00E9. A stray continuation byte gets extra 0 and
        // is visited alone, so the loop advances by at least one byte on malformed text.
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        Uint32 cp = extra == 3 ? c & 0x07 : extra == 2 ? c & 0x0F : c & 0x1F;
        std::size_t j = i + 1;
        // The size check ends a sequence cut off by the end of the text early; what was gathered
        // so far is still visited.
        for (; j < text.size() && j <= i + std::size_t(extra); ++j) cp = (cp << 6) | (text[j] & 0x3F);
        visit(cp);
        i = j;
    }
}

void noteMissingGlyphs(const std::string& fontName, TTF_Font* font, const std::string& text) {
    auto& handler = missingGlyphHandler();
    // Only names that resolve to the sans file count, and with no handler set the text isn't
    // scanned at all.
    if (!handler || fontFile(fontName) != kSansFont) return;
    bool missing = false;
    forEachNonAscii(text, [&](Uint32 cp) { missing = missing || !TTF_GlyphIsProvided32(font, cp); });
    if (!missing) return;
    // The handler is moved out and its slot emptied before the call, so it can't fire twice, and a
    // new handler registered from inside the call isn't wiped afterwards.
    auto once = std::move(handler);
    handler = nullptr;
    once();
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

bool isBoldFont(const std::string& name) { return name == kSystemFontBold; }

std::string fontFile(const std::string& name) {
    if (name == "JotiOne-Regular" || name == "PermanentMarker") {
        // An installed game's shipped fonts come before the build tree's.
        if (auto data = storage::installedDataFolder()) {
            auto file = *data / "fonts" / (name + ".ttf");
            std::error_code ec;
            if (std::filesystem::is_regular_file(file, ec)) return file.string();
        }
#ifdef STALLORA_FONT_DIR
        // This path is returned without checking that the file exists; if it can't be opened,
        // openFont falls back to the sans font.
        return std::string(STALLORA_FONT_DIR) + "/" + name + ".ttf";
#endif
    }
    if (const BoldFace* bold = installedBoldFace(); bold && isBoldFont(name)) return bold->file;
    return kSansFont;
}

TTF_Font* openFont(const std::string& name, int pixelSize) {
    pixelSize = std::max(1, pixelSize);
    // The key holds the requested name, not the file, so two names that both resolve to the sans
    // font get separate entries. This keeps the bold style set on one from affecting the other.
    auto key = std::make_pair(name, pixelSize);
    auto& open = fonts();
    if (auto it = open.find(key); it != open.end()) return it->second;
    TTF_Font* font = nullptr;
    if (ensureTtf()) {
        std::string file = fontFile(name);
        const BoldFace* face = isBoldFont(name) ? installedBoldFace() : nullptr;
        // A collection file holds several faces, and opening it without an index would give the
        // first one.
        font = face ? TTF_OpenFontIndex(file.c_str(), pixelSize, face->index) : TTF_OpenFont(file.c_str(), pixelSize);
        if (!font) {
            consoleLineOnce("font:" + name, "text: cannot open font " + name + " (" + file + "), using the sans font");
            font = TTF_OpenFont(kSansFont, pixelSize);
            // Clearing the face lets the check below apply the bold style to the sans font that
            // replaced it.
            face = nullptr;
        }
        // No bold face: the regular one drawn bold, in every language.
        if (font && isBoldFont(name) && !face) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    }
    // A failure is stored as nullptr too, so the same name and size isn't tried again until
    // closeFonts empties the table.
    open.emplace(key, font);
    return font;
}

TextSize measureText(const TextStyle& style, const std::string& text) {
    int size = static_cast<int>(std::lround(style.size));
    TTF_Font* font = openFont(style.font, size);
    // With no font the width is estimated at 0.6 of the size per byte, not per character: five
    // ASCII letters at size 20 give 60 x 20.
    if (!font) return {style.size * 0.6 * static_cast<double>(text.size()), style.size};
    noteMissingGlyphs(style.font, font, text);
    // Empty text has no width but keeps the height of a line.
    if (text.empty()) return {0, static_cast<double>(TTF_FontHeight(font))};
    if (style.wrapWidth > 0) {
        // Wrapping is SDL_ttf's own, so measuring renders it once.
        SDL_Color white{255, 255, 255, 255};
        SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white,
                                                        static_cast<Uint32>(std::lround(style.wrapWidth)));
        // If rendering fails, the full wrap width and the height of one line stand in for the
        // result.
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
    // The entries must go as well, or openFont would hand out closed fonts and the table's
    // destructor would close them again. SDL_ttf itself stays started, so fonts can be reopened.
    fonts().clear();
}

void onMissingGlyph(std::function<void()> handler) { missingGlyphHandler() = std::move(handler); }

}  // namespace stallora::platform

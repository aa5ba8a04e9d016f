// Fonts by the game's names, opened once per size with SDL_ttf, and text measuring.
#pragma once

#include <functional>
#include <string>

#include "platform/display/text.h"

typedef struct _TTF_Font TTF_Font;

namespace stallora::platform {

// The font file behind a font name: "JotiOne-Regular" and "PermanentMarker" from the game's font
// folder; "Helvetica", the bold system font and any unknown name from the sans font that also
// covers Chinese (the bold system font from its bold face where the machine has one).
std::string fontFile(const std::string& fontName);
// Whether the font name is drawn bold: the bold system font, whatever the language.
bool isBoldFont(const std::string& fontName);
// The font at a size in pixels (cached), or nullptr when no font can be opened.
TTF_Font* openFont(const std::string& fontName, int pixelSize);

struct TextSize {
    double width = 0, height = 0;
};
// The size of the text in stage units, one line or wrapped to the style's width.
TextSize measureText(const TextStyle& style, const std::string& text);
// Closes every font (at the end of a run, or before a font file is replaced).
void closeFonts();

// Called (once) the first time text is measured that the sans font has no glyph for. The browser
// build packs that font cut to the game's own characters and sets this to fetch the whole font
// (a player's name on the leaderboard may be written in any script); empty by default.
void onMissingGlyph(std::function<void()> handler);

}  // namespace stallora::platform

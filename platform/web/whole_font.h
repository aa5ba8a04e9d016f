// The browser's Chinese font: the page packs it cut to the characters of the game's own texts and
// fetches the whole font only when text outside them must be drawn (a player's name, say).
#pragma once

namespace stallora::platform {
class Runtime;
}

namespace stallora::platform::web {

// From now on, the first text the packed font cannot draw fetches the whole font (its site name
// is in the file beside the packed one, ".whole"); once it is in, every text is drawn again with it.
void fetchWholeFontWhenNeeded(Runtime& runtime);

}  // namespace stallora::platform::web

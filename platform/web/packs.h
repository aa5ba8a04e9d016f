// The browser's packs after the first: the page packs only what the first screens show; the rest
// of the game's files come in packs the game fetches itself, in the order the road needs them,
// once the first frame is up. A scene that needs a pack not yet in waits (the screen before it
// stays) until the pack is in.
#pragma once

namespace stallora::platform {
class Runtime;
}

namespace stallora::platform::web {

// Reads the list of packs the build wrote ("/packs.json": each pack's site name and the scenes
// first needing it, "*" for every scene but the first ones) and gates the scenes on them. Without
// the list every file is packed already and nothing waits.
void gateScenesOnPacks(Runtime& runtime);
// Starts fetching the packs one after the other (once; the first frame calls it).
void fetchPacks();

}  // namespace stallora::platform::web

/*
 * Makes the backdrop rectangle from the runtime's content size, and picks the loading picture by
 * an exact match on the language code, with one common fallback.
 */
#include "game/backdrop.h"

#include "platform/runtime.h"

namespace stallora::game {

platform::Handle<platform::Rect> fillBackdrop(platform::Group& parent) {
    const auto& screen = platform::runtime().content();
    auto rect = platform::newRect(parent, screen.width, screen.height, kBackdropColor);
    rect->name = "backdrop";
    return rect;
}

std::string loadingPictureStem(const std::string& lang) {
    if (lang == "zhtw") return "loading_zhtw";
    if (lang == "zhcn") return "loading_zhcn";
    return "loadingbg";
}

}  // namespace stallora::game

// The game's backdrop colour, behind the loading, login, language and level screens, the
// rectangle that fills the whole content area with it, and the loading picture shown over it.
#pragma once

#include <string>

#include "platform/display/display.h"

namespace stallora::game {

inline constexpr platform::Color kBackdropColor{149, 185, 51, 255};

// A rectangle in the backdrop colour over the whole content area (margins included), centred.
platform::Handle<platform::Rect> fillBackdrop(platform::Group& parent);

// The loading picture of a language (the loading screens and the start-up login show it):
// "loading_zhtw", "loading_zhcn", or "loadingbg" for "en" and every other value.
std::string loadingPictureStem(const std::string& lang);

}  // namespace stallora::game

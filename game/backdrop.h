// The game's backdrop colour, behind the loading, login, language and level screens, and the
// rectangle that fills the whole content area with it.
#pragma once

#include "platform/display/display.h"

namespace stallora::game {

inline constexpr platform::Color kBackdropColor{149, 185, 51, 255};

// A rectangle in the backdrop colour over the whole content area (margins included), centred.
platform::Handle<platform::Rect> fillBackdrop(platform::Group& parent);

}  // namespace stallora::game

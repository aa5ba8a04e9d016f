// A picture button with its pressed picture: it shows pressed while the finger is on it and acts
// when the finger is lifted over it.
#pragma once

#include <functional>
#include <string>

#include "platform/display/node.h"
#include "scenes/level/placement.h"

namespace stallora::level {

// The button is a group named after the placement, centred at `centre`.
platform::Handle<platform::Group> newPressButton(platform::Group& parent, const Placement& place,
                                                 std::string_view pressedPicture, Point centre,
                                                 std::function<void()> onPress);

}  // namespace stallora::level

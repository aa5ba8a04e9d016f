// What the account screen and the leaderboard screen share: the grey background behind the
// street picture, the close button in the corner, the tap sound, and the white labels.
#pragma once

#include <functional>
#include <string>

#include "game/tap_sound.h"
#include "platform/controls/button.h"
#include "platform/display/display.h"

namespace stallora::account {

using game::kTapSound;
using game::playTap;

// The grey rectangle over the whole content area and "images/bg_sub.png" over the stage; the
// picture is returned (the account screen's background taps dismiss the keyboard).
platform::Handle<platform::Image> addSubBackground(platform::Group& view);

// The close button (44 × 44): the tap sound, then `onClose`.
platform::Handle<platform::controls::Button> addCloseButton(platform::Group& view, std::function<void()> onClose);

// A white label with its left edge at x.
platform::Handle<platform::Text> addLabel(platform::Group& parent, const std::string& text, const std::string& font,
                                          double size, double x, double y);

}  // namespace stallora::account

// The menu's sound button: a four-frame picture (1 on, 2 on and pressed, 3 off, 4 off and
// pressed). A touch shows the pressed frame; its end turns the sound off (master volume 0) or on
// (volume 1, and the tap sound so the player hears it). Moves do nothing.
#pragma once

#include "platform/display/sprite.h"

namespace stallora::menus {

inline constexpr const char* kSoundButtonSheet = "images/small_sound.png";

enum SoundFrame { kSoundOn = 1, kSoundOnPressed = 2, kSoundOff = 3, kSoundOffPressed = 4 };

// Adds the button (id "sound") showing the frame for the `sound` flag.
platform::Handle<platform::Sprite> newSoundButton(platform::Group& parent, double size);

}  // namespace stallora::menus

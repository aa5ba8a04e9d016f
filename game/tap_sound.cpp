/*
 * Plays the tap effect on whichever audio channel is free.
 */
#include "game/tap_sound.h"

#include "platform/runtime.h"

namespace stallora::game {

void playTap() { platform::runtime().audio().play(kTapSound); }

}  // namespace stallora::game

// The global flags a script may set with "set NAME VALUE": sound, testApp, debug_store,
// store_open, have_ads, level (1 to 13) and score.
#pragma once

#include "platform/automation/script.h"

namespace stallora::game {

void registerFlags(platform::automation::Flags& flags);

}  // namespace stallora::game

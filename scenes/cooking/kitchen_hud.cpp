/*
 * Lists the level's eleven sounds; the size is part of the type, so adding one means changing the
 * header too.
 */
#include "scenes/cooking/kitchen_hud.h"

#include "scenes/cooking/kitchen_rules.h"

namespace stallora::cooking {

const std::array<std::string_view, 11> kLevelSounds{
    kBackgroundLoop, kTapSound,      sound::kChop,  sound::kFrying, sound::kStir,     sound::kFireOff,
    sound::kBottleOpen, sound::kEating, sound::kToast, sound::kWrong,  sound::kDeadCock,
};

}  // namespace stallora::cooking

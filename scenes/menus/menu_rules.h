// The main menu's small rules, apart from drawing: the language record's fix-ups, gravity from a
// tilt reading and whether the one-time notice shows.
#pragma once

#include "game/records.h"
#include "platform/display/geometry.h"

namespace stallora::menus {

// A record without `lang` gets "zhtw"; a `lang` other than "zhtw", "zhcn" and "en" becomes
// "en". True when the record changed (the menu then saves it).
bool fixLanguageRecord(game::Record& language);

// The world's gravity (metres per second squared, y down) for a tilt reading in g: the reading's
// y drives the sideways pull at up to 9.8; the vertical pull is minus the x reading itself.
platform::Point tiltGravity(double xGravity, double yGravity);
inline constexpr double kEarthGravity = 9.8;

// The notice about the special edition shows once per installation, on Android, outside the
// Zarvik edition.
bool showsNotice(bool isAndroid, bool zarvik, bool alreadyShown);

}  // namespace stallora::menus

// What both editions' level selections draw alike: the title, the total line and the credits
// line at the top, and the close button back to the main menu; the white embossed text style.
// Their buttons play `game::playTap`.
#pragma once

#include "game/tap_sound.h"
#include "platform/controls/button.h"
#include "platform/display/display.h"
#include "scenes/menus/level_select_table.h"
#include "scenes/menus/level_unlocks.h"

namespace stallora::menus {

platform::TextStyle levelSelectStyle(double size);

struct LevelSelectFrame {
    platform::Handle<platform::Text> creditsLine;  // rewritten after an unlock
};

// Heights of the title and of the two lines beneath it; they keep their places across.
struct LevelSelectFramePlaces {
    double titleY;
    double linesY;
};

LevelSelectFrame drawLevelSelectFrame(platform::Group& view, const LevelSelectTexts& texts,
                                      const LevelUnlocks& unlocks, LevelSelectFramePlaces places);

}  // namespace stallora::menus

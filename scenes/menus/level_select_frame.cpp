/*
 * Draws the top of a level selection and its close button. The caller chooses the heights, the
 * layout fixes the horizontal places, and both figures are read from the unlocks once, at drawing
 * time. The credits line is therefore handed back, so the scene can rewrite it after spending.
 */
#include "scenes/menus/level_select_frame.h"

#include "game/close_button.h"
#include "game/globals.h"
#include "platform/runtime.h"
#include "scenes/shop/store_seller.h"

namespace stallora::menus {

namespace {
using namespace platform;
namespace L = level_layout;

constexpr Color kWhite{255, 255, 255, 255};
}  // namespace

TextStyle levelSelectStyle(double size) {
    return {.font = game::globals().textFontName, .size = size, .color = kWhite, .embossed = true};
}

LevelSelectFrame drawLevelSelectFrame(Group& view, const LevelSelectTexts& texts, const LevelUnlocks& unlocks,
                                      LevelSelectFramePlaces places) {
    auto title = newText(view, texts.title, levelSelectStyle(L::kTitleSize));
    title->name = "title";
    title->x = L::kTitleX;
    title->y = places.titleY;
    auto total = newText(view, totalLine(texts, unlocks.totalScore()), levelSelectStyle(L::kLineSize));
    total->name = "totalLine";
    // Anchored at its left edge, the line starts at -225 whatever the score's length; a longer
    // number grows to the right, towards the credits line at 15.
    total->anchorX = 0;
    total->x = L::kTotalX;
    total->y = places.linesY;
    LevelSelectFrame frame;
    frame.creditsLine = shop::newCreditsLine(view, texts.creditsWord, unlocks.credits(), levelSelectStyle(L::kLineSize),
                                             L::kCreditsX, places.linesY);
    game::newCloseButton(view, {.x = L::kCloseX, .y = L::kCloseY, .size = L::kCloseSize},
                         [] { runtime().scenes.gotoScene("mainmenu"); });
    return frame;
}

}  // namespace stallora::menus

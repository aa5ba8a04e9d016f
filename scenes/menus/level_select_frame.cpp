#include "scenes/menus/level_select_frame.h"

#include "game/globals.h"
#include "platform/runtime.h"
#include "scenes/shop/store_seller.h"

namespace stallora::menus {

namespace {
using namespace platform;
namespace L = level_layout;

constexpr const char* kTapSound = "sound/tapsound.mp3";
constexpr Color kWhite{255, 255, 255, 255};
}  // namespace

TextStyle levelSelectStyle(double size) {
    return {.font = game::globals().textFontName, .size = size, .color = kWhite, .embossed = true};
}

void playLevelSelectTap() { runtime().audio().play(kTapSound); }

LevelSelectFrame drawLevelSelectFrame(Group& view, const LevelSelectTexts& texts, const LevelUnlocks& unlocks,
                                      LevelSelectFramePlaces places) {
    auto title = newText(view, texts.title, levelSelectStyle(L::kTitleSize));
    title->name = "title";
    title->x = L::kTitleX;
    title->y = places.titleY;
    auto total = newText(view, totalLine(texts, unlocks.totalScore()), levelSelectStyle(L::kLineSize));
    total->name = "totalLine";
    total->anchorX = 0;
    total->x = L::kTotalX;
    total->y = places.linesY;
    LevelSelectFrame frame;
    frame.creditsLine =
        newText(view, shop::creditsLineText(texts.creditsWord, unlocks.credits()), levelSelectStyle(L::kLineSize));
    frame.creditsLine->name = "creditsLine";
    frame.creditsLine->anchorX = 0;
    frame.creditsLine->x = L::kCreditsX;
    frame.creditsLine->y = places.linesY;

    controls::ButtonOptions closeOptions{.id = "close",
                                         .defaultFile = "images/closebtn.png",
                                         .overFile = "images/closebtn-over.png",
                                         .width = L::kCloseSize,
                                         .height = L::kCloseSize};
    closeOptions.onRelease = [](controls::Button&) {
        playLevelSelectTap();
        runtime().scenes.gotoScene("mainmenu");
    };
    auto closeButton = controls::newButton(view, closeOptions);
    closeButton->x = L::kCloseX;
    closeButton->y = L::kCloseY;
    return frame;
}

}  // namespace stallora::menus

// The pictures of every food kind: in a wok, burnt, plated or served, and in an order bubble.
#pragma once

#include <string>
#include <string_view>

#include "scenes/cooking/food_kinds.h"

namespace stallora::cooking {

struct Sprite {
    std::string picture;
    int frameWidth = 0;
    int frameHeight = 0;
    double scaleX = 1;
    double scaleY = 1;
};

// The four-frame strip of the kind in a wok (raw to done); the cut food on the board uses it at
// frame 1. Beer has none.
Sprite wokStrip(FoodKind kind);
// The burnt mark laid on the kind's wok food.
Sprite burntMark(FoodKind kind);
// The bubble above a table that orders the kind.
Sprite orderBubble(FoodKind kind);

// Plated and served dishes share one strip, one frame a kind.
inline constexpr std::string_view kDoneStrip = "images/food/done_sprite.png";
inline constexpr int kDoneFrameWidth = 63;
inline constexpr int kDoneFrameHeight = 31;
// The kind's frame of the done strip (1-based), 0 for beer.
int doneFrame(FoodKind kind);

}  // namespace stallora::cooking

/*
 * Turns a draw into a food kind within the limits of one visit, and gives a new piece its start
 * and speed.
 */
#include "scenes/menus/falling_food_rules.h"

namespace stallora::menus {

const FallingFoodKind& fallingFood(FoodKind kind) { return kFallingFood[std::size_t(kind)]; }

std::optional<FoodKind> FoodDrops::drop(int draw) {
    for (const FallingFoodKind& k : kFallingFood) {
        if (draw < k.firstDraw || draw > k.lastDraw) continue;
        int& n = counts_[std::size_t(k.kind)];
        // A kind at its limit adds nothing rather than another kind: a second draw of 5 gives no
        // crab.
        if (n >= k.most) return std::nullopt;
        ++n;
        return k.kind;
    }
    return std::nullopt;
}

FoodThrow throwFood(platform::Random& random, double contentWidth, double contentHeight) {
    FoodThrow t{};
    t.x = random.uniform(1, int(contentWidth)) - contentWidth / 2;
    t.y = -contentHeight / 2 - kDropAboveTop;
    t.vx = 250 - random.uniform(1, 500);
    t.vy = random.uniform(1, 1000);
    return t;
}

}  // namespace stallora::menus

// The main menu's falling food, as rules with no drawing: which kind a drop tick adds (at most
// one crab, three shrimps and three clams in one visit) and where a new piece is thrown from.
#pragma once

#include <array>
#include <optional>

#include "platform/clock.h"
#include "platform/random.h"

namespace stallora::menus {

enum class FoodKind { Crab, Shrimp, Clam };

struct FallingFoodKind {
    FoodKind kind;
    const char* name;
    const char* picture;
    double width, height;   // the picture's size
    double radius;          // a circle of this radius; 0: the picture's rectangle
    double density, friction, bounce;
    int firstDraw, lastDraw;  // the draws from 1 to 100 that add this kind
    int most;                 // pieces of this kind in one visit
};

inline constexpr std::array<FallingFoodKind, 3> kFallingFood = {{
    {FoodKind::Crab, "crab", "images/food/crab.png", 60, 44, 0, 0.9, 0.3, 0.5, 1, 9, 1},
    {FoodKind::Shrimp, "shrimp", "images/food/shrimp.png", 50, 50, 25, 1.4, 0.3, 0.9, 10, 39, 3},
    {FoodKind::Clam, "clam", "images/food/clam.png", 40, 40, 20, 0.3, 0.2, 0.7, 40, 59, 3},
}};

const FallingFoodKind& fallingFood(FoodKind kind);

struct DropTiming {
    static constexpr platform::Millis kEveryMs = 500;
    static constexpr int kTicks = 100;
};

// The counts of one visit.
class FoodDrops {
public:
    // The kind a draw from 1 to 100 adds, counted, or nothing (a draw of no kind, or of a kind
    // that has fallen its most already).
    std::optional<FoodKind> drop(int draw);
    int count(FoodKind kind) const { return counts_[std::size_t(kind)]; }

private:
    std::array<int, 3> counts_{};
};

// A new piece's start, in stage units from the centre and content units per second: a random x
// from 1 to the content width, 100 above the top edge, thrown sideways either way and downwards.
struct FoodThrow {
    double x, y, vx, vy;
};
inline constexpr double kDropAboveTop = 100;
FoodThrow throwFood(platform::Random& random, double contentWidth, double contentHeight);

}  // namespace stallora::menus

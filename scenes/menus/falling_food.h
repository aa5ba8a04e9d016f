// The food that falls over the main menu: a drop tick every 500 ms, 100 times, each of which may
// throw in a crab, a shrimp or a clam (the rules in falling_food_rules.h) as a dynamic body.
#pragma once

#include <vector>

#include "platform/display/shapes.h"
#include "platform/physics/physics_world.h"
#include "platform/timers.h"
#include "scenes/menus/falling_food_rules.h"

namespace stallora::menus {

class FallingFood {
public:
    explicit FallingFood(platform::physics::PhysicsWorld& world) : world_(world) {}

    // The group the pieces fall in (at the parent's origin, in the world's frame).
    void build(platform::Group& parent);
    // Starts the drop ticks (a timer of the current owner).
    void start();
    // Stops the ticks; the pieces stay where they are.
    void stop();
    // Takes every piece off the screen and out of the world.
    void removeAll();

    // One drop tick: a draw from 1 to 100 and, when it adds a piece, its throw.
    void tick();

    const FoodDrops& drops() const { return drops_; }
    int ticks() const { return ticks_; }

private:
    platform::physics::PhysicsWorld& world_;
    platform::Handle<platform::Group> group_;
    FoodDrops drops_;
    int ticks_ = 0;
    platform::TimerId timer_ = platform::kNoTimer;
};

}  // namespace stallora::menus

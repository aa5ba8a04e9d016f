/*
 * Drops pieces of food into a group on a repeating timer and gives each one a body in a physics
 * world owned elsewhere. Every tick makes a draw, lets the drop rules choose a kind or nothing,
 * then throws the piece. build comes before start, because ticks without a group add no piece.
 */
#include "scenes/menus/falling_food.h"

#include "game/game_random.h"
#include "platform/display/display.h"
#include "platform/runtime.h"

namespace stallora::menus {

namespace {
using namespace platform;
}  // namespace

void FallingFood::build(Group& parent) {
    group_ = newGroup(parent);
    group_->name = "food";
}

void FallingFood::start() {
    // Cancels a running timer first, so a second start doesn't double the drops. The tick count
    // and drop rules carry on from where they were. The callback holds `this`, so the object must
    // outlive the ticks.
    stop();
    timer_ = runtime().timers.start(DropTiming::kEveryMs, [this](const TimerEvent&) { tick(); }, DropTiming::kTicks);
}

void FallingFood::stop() {
    runtime().timers.cancel(timer_);
    timer_ = kNoTimer;
}

void FallingFood::tick() {
    ++ticks_;
    Random& random = game::gameRandom();
    std::optional<FoodKind> kind = drops_.drop(random.uniform(1, 100));
    if (!kind || !group_) return;
    const FallingFoodKind& k = fallingFood(*kind);
    const ContentArea& screen = runtime().content();
    FoodThrow t = throwFood(random, screen.width, screen.height);
    auto piece = newImage(*group_, k.picture, k.width, k.height);
    piece->name = k.name;
    piece->x = t.x;
    piece->y = t.y;
    physics::BodyOptions body{.type = physics::BodyType::Dynamic, .density = k.density, .friction = k.friction,
                              .bounce = k.bounce};
    // A kind without a positive radius leaves the body's shape option at its default.
    if (k.radius > 0) body.radius = k.radius;
    physics::BodyId id = world_.addBody(piece, body);
    world_.setLinearVelocity(id, t.vx, t.vy);
}

void FallingFood::removeAll() {
    if (!group_) return;
    // Their bodies leave the world with them (at its next step, or now).
    for (std::size_t i = 0; i < group_->numChildren(); ++i)
        world_.removeBody(world_.bodyOf(group_->child(i)));
    // Comes after the loop, which needs the children to find their bodies.
    group_->removeChildren();
}

}  // namespace stallora::menus

// A 2D physics world (Box2D) under the display tree: bodies are attached to display objects, the
// world steps at a fixed 60 Hz on the virtual clock, and after each step every dynamic object is
// moved and turned to where its body is. Sizes and speeds are given in content units; the world
// works in metres at `scale` units to the metre, with y pointing down as on the screen.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/clock.h"
#include "platform/display/geometry.h"
#include "platform/display/node.h"
#include "platform/listeners.h"

class b2World;
class b2Body;

namespace stallora::platform::physics {

enum class BodyType { Static, Dynamic };

struct BodyOptions {
    BodyType type = BodyType::Dynamic;
    // A circle of this radius (content units) around the object's position; without one, the
    // object's own rectangle (its picture's size, scale and reference point).
    std::optional<double> radius;
    double density = 1;   // kilograms per square metre
    double friction = 0.3;
    double bounce = 0;    // restitution: 0 keeps nothing of the speed, 1 all of it
};

struct WorldOptions {
    double scale = 60;                      // content units to the metre
    double gravityX = 0, gravityY = 9.8;    // metres per second squared, y down
    int stepsPerSecond = 60;
    int velocityIterations = 8, positionIterations = 3;
    // A frame owing more steps than this (a stalled loop) drops the rest of the time.
    int maxStepsPerFrame = 10;
};

// A body's id: its slot and a generation, so an id of a removed body is recognised as stale
// and ignored, even when a new body takes its slot.
struct BodyId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;  // 0: no body
    explicit operator bool() const { return generation != 0; }
    bool operator==(const BodyId&) const = default;
};

class PhysicsWorld {
public:
    explicit PhysicsWorld(WorldOptions options = {});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Steps the world from now on, from a per-frame listener of the runtime that belongs to the
    // current owner (the scene), so it stops with the scene. Time counts from the clock's now.
    void start();
    // Stops stepping (bodies stay where they are).
    void stop();
    bool running() const { return listener_ != kNoListener; }

    // A changed gravity wakes every resting body, so it moves under the new pull.
    void setGravity(double x, double y);
    Point gravity() const;
    double scale() const { return options_.scale; }

    // Attaches a body to a display object at the object's place and turn. Objects of one world
    // share one frame: the units of their parent groups (a scene's view and groups at its origin).
    BodyId addBody(Handle<Node> node, const BodyOptions& options);
    // Removing an absent or stale body does nothing. A body whose object is removed from the
    // display goes with it at the next step.
    void removeBody(BodyId id);
    void removeAllBodies();
    bool valid(BodyId id) const;
    std::size_t bodyCount() const;

    // Content units per second.
    void setLinearVelocity(BodyId id, double vx, double vy);
    Point linearVelocity(BodyId id) const;
    // Content units, and degrees clockwise.
    Point position(BodyId id) const;
    double angle(BodyId id) const;
    BodyType type(BodyId id) const;
    // The first body attached to the object, or none.
    BodyId bodyOf(const Node& node) const;

    // Takes every fixed step owed up to `now` and moves the objects; returns the steps taken.
    int advanceTo(Millis now);
    // One fixed step (1/stepsPerSecond s) and the objects moved after it.
    void step();
    std::uint64_t stepsTaken() const { return steps_; }

private:
    struct Slot {
        b2Body* body = nullptr;
        Handle<Node> node;
        std::uint32_t generation = 0;
    };
    Slot* find(BodyId id);
    const Slot* find(BodyId id) const;
    void destroy(Slot& slot);
    void syncNodes();

    WorldOptions options_;
    std::unique_ptr<b2World> world_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::uint32_t lastGeneration_ = 0;
    Millis startTime_ = 0;
    std::uint64_t steps_ = 0;      // taken since the world was made
    std::uint64_t stepsDue_ = 0;   // the steps the clock had owed at the last advance
    ListenerId listener_ = kNoListener;
};

}  // namespace stallora::platform::physics

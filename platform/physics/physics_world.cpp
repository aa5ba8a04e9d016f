/*
 * Ties Box2D bodies to display objects through a table of reusable slots. Each frame the listener
 * set up by start() turns the time elapsed into a number of fixed steps; a step drops bodies whose
 * objects are gone, advances the world, then copies positions and angles back to the objects. Data
 * flows from object to body only when a body is added, and from body to object after that. Lengths
 * are divided by the scale on the way in and multiplied by it on the way out.
 */
#include "platform/physics/physics_world.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/runtime.h"

namespace stallora::platform::physics {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kDegreesPerRadian = 180.0 / kPi;
}  // namespace

PhysicsWorld::PhysicsWorld(WorldOptions options)
    : options_(options),
      world_(std::make_unique<b2World>(b2Vec2(float(options.gravityX), float(options.gravityY)))) {
    // Both the step length and the scale are used as divisors, so neither may be zero; a cap below
    // 1 would leave the world standing still.
    options_.stepsPerSecond = std::max(1, options_.stepsPerSecond);
    options_.maxStepsPerFrame = std::max(1, options_.maxStepsPerFrame);
    if (options_.scale <= 0) options_.scale = 60;
}

PhysicsWorld::~PhysicsWorld() {
    // The frame listener holds a bare pointer to this world, so it must go before the world does.
    stop();
    removeAllBodies();
}

void PhysicsWorld::start() {
    // Starting twice would otherwise leave two listeners, the first with its id lost.
    stop();
    Runtime& rt = runtime();
    startTime_ = rt.clock.now();
    stepsDue_ = 0;
    listener_ = rt.frames.add([this](const FrameEvent& frame) { advanceTo(frame.time); });
}

void PhysicsWorld::stop() {
    if (listener_ == kNoListener) return;
    // The runtime may already be gone, and then there is nothing to unregister from.
    if (Runtime* rt = Runtime::current()) rt->frames.remove(listener_);
    listener_ = kNoListener;
}

void PhysicsWorld::setGravity(double x, double y) {
    b2Vec2 g{float(x), float(y)};
    // Setting the same pull repeatedly must not keep waking bodies that have come to rest. The
    // comparison is made after rounding to float, as the world stores it.
    if (g == world_->GetGravity()) return;
    world_->SetGravity(g);
    // Resting bodies fall asleep; a new pull (the phone tilted) must move them again.
    for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext())
        if (body->GetType() == b2_dynamicBody) body->SetAwake(true);
}

Point PhysicsWorld::gravity() const {
    b2Vec2 g = world_->GetGravity();
    return {g.x, g.y};
}

BodyId PhysicsWorld::addBody(Handle<Node> node, const BodyOptions& options) {
    if (!node) return {};
    const double s = options_.scale;
    b2BodyDef def;
    def.type = options.type == BodyType::Static ? b2_staticBody : b2_dynamicBody;
    def.position.Set(float(node->x / s), float(node->y / s));
    def.angle = float(node->rotation / kDegreesPerRadian);
    b2Body* body = world_->CreateBody(&def);

    b2FixtureDef fixture;
    fixture.density = float(options.density);
    fixture.friction = float(options.friction);
    fixture.restitution = float(options.bounce);
    b2CircleShape circle;
    b2PolygonShape box;
    if (options.radius) {
        circle.m_radius = float(std::max(0.01, *options.radius) / s);
        fixture.shape = &circle;
    } else {
        // The object's rectangle in its own units, scaled, around its reference point.
        Bounds local = node->localContent();
        // The size ignores the sign of the scale, so a mirrored object still gets a positive box;
        // the centre below keeps the sign, so its offset flips with the picture.
        double w = std::max(0.01, local.width() * std::abs(node->xScale));
        double h = std::max(0.01, local.height() * std::abs(node->yScale));
        Point c = local.centre();
        // Box2D wants half sizes in metres: 120 units wide at xScale 0.5 and 60 units to the metre
        // gives 60 / 2 / 60 = 0.5. The box's own angle is 0 because the body already carries the
        // turn.
        box.SetAsBox(float(w / 2 / s), float(h / 2 / s),
                     b2Vec2(float(c.x * node->xScale / s), float(c.y * node->yScale / s)), 0);
        fixture.shape = &box;
    }
    // The fixture clones the shape, so the local circle and box may go out of scope.
    body->CreateFixture(&fixture);

    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = std::uint32_t(slots_.size());
        slots_.emplace_back();
    }
    // Generations come from one counter for the whole world and start at 1, so a reused slot gets
    // a new number and 0 keeps meaning no body.
    slots_[slot] = {body, node, ++lastGeneration_};
    return {slot, slots_[slot].generation};
}

PhysicsWorld::Slot* PhysicsWorld::find(BodyId id) {
    if (!id || id.slot >= slots_.size()) return nullptr;
    Slot& s = slots_[id.slot];
    return s.body && s.generation == id.generation ? &s : nullptr;
}

const PhysicsWorld::Slot* PhysicsWorld::find(BodyId id) const { return const_cast<PhysicsWorld*>(this)->find(id); }

void PhysicsWorld::destroy(Slot& slot) {
    if (!slot.body) return;
    world_->DestroyBody(slot.body);
    // Clearing the body and generation makes old ids fail in find() at once, before the slot is
    // reused.
    slot = Slot{};
    // The index comes from pointer distance, so the argument must be an element of slots_, not a
    // copy.
    freeSlots_.push_back(std::uint32_t(&slot - slots_.data()));
}

void PhysicsWorld::removeBody(BodyId id) {
    if (Slot* s = find(id)) destroy(*s);
}

void PhysicsWorld::removeAllBodies() {
    for (Slot& s : slots_) destroy(s);
}

bool PhysicsWorld::valid(BodyId id) const { return find(id) != nullptr; }

std::size_t PhysicsWorld::bodyCount() const {
    return std::size_t(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.body != nullptr; }));
}

void PhysicsWorld::setLinearVelocity(BodyId id, double vx, double vy) {
    if (Slot* s = find(id)) s->body->SetLinearVelocity(b2Vec2(float(vx / options_.scale), float(vy / options_.scale)));
}

Point PhysicsWorld::linearVelocity(BodyId id) const {
    const Slot* s = find(id);
    if (!s) return {};
    b2Vec2 v = s->body->GetLinearVelocity();
    return {v.x * options_.scale, v.y * options_.scale};
}

Point PhysicsWorld::position(BodyId id) const {
    const Slot* s = find(id);
    if (!s) return {};
    b2Vec2 p = s->body->GetPosition();
    return {p.x * options_.scale, p.y * options_.scale};
}

double PhysicsWorld::angle(BodyId id) const {
    const Slot* s = find(id);
    return s ? s->body->GetAngle() * kDegreesPerRadian : 0;
}

BodyType PhysicsWorld::type(BodyId id) const {
    const Slot* s = find(id);
    // An unknown or stale id reads as Dynamic; check valid() first where that matters.
    return s && s->body->GetType() == b2_staticBody ? BodyType::Static : BodyType::Dynamic;
}

BodyId PhysicsWorld::bodyOf(const Node& node) const {
    for (std::uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].body && slots_[i].node.get() == &node) return {i, slots_[i].generation};
    return {};
}

int PhysicsWorld::advanceTo(Millis now) {
    // Counted from the start time rather than frame by frame, so rounding doesn't build up: at 60
    // steps a second, 16 ms owes 0 steps, 17 ms owes 1 and 50 ms owes 3.
    auto due = std::uint64_t(std::max<Millis>(0, now - startTime_)) * std::uint64_t(options_.stepsPerSecond) / 1000;
    if (due <= stepsDue_) return 0;
    // With 25 steps owed and a cap of 10, 10 run and 15 are dropped.
    int owed = int(std::min<std::uint64_t>(due - stepsDue_, std::uint64_t(options_.maxStepsPerFrame)));
    stepsDue_ = due;  // what a stall could not catch up is dropped, not owed for ever
    for (int i = 0; i < owed; ++i) step();
    return owed;
}

void PhysicsWorld::step() {
    // Bodies whose objects left the display leave the world first.
    for (Slot& s : slots_)
        if (s.body && !s.node) destroy(s);
    world_->Step(1.0f / float(options_.stepsPerSecond), options_.velocityIterations, options_.positionIterations);
    ++steps_;
    syncNodes();
}

void PhysicsWorld::syncNodes() {
    const double s = options_.scale;
    for (Slot& slot : slots_) {
        // Static bodies don't write back, so their objects keep whatever place they are given.
        if (!slot.body || slot.body->GetType() == b2_staticBody) continue;
        Node* node = slot.node.get();
        if (!node) continue;
        b2Vec2 p = slot.body->GetPosition();
        node->x = p.x * s;
        node->y = p.y * s;
        node->rotation = slot.body->GetAngle() * kDegreesPerRadian;
    }
}

}  // namespace stallora::platform::physics

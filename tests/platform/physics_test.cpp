// The physics world under the display tree: fixed 60 Hz steps on the virtual clock, bodies that
// carry their display objects, shapes from pictures or radii, and ids that go stale safely.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "platform/display/display.h"
#include "platform/physics/physics_world.h"
#include "platform/runtime.h"

namespace stallora::platform::physics {
namespace {

struct PhysicsTest : ::testing::Test {
    Runtime rt{{.headless = true}};
    Group& view = rt.stage().emplace<Group>();

    Handle<Image> picture(double w, double h, double x, double y) {
        auto image = newImage(view, "images/food/clam.png", w, h);
        image->x = x;
        image->y = y;
        return image;
    }
};

TEST_F(PhysicsTest, ABodyFallsUnderGravityAndCarriesItsPicture) {
    PhysicsWorld world;  // 60 units to the metre, 9.8 down
    auto ball = picture(20, 20, 0, 0);
    BodyId id = world.addBody(ball, {.radius = 10.0});
    world.start();
    rt.advance(1000);
    EXPECT_EQ(world.stepsTaken(), 60u);
    // Half of g t² is 4.9 m, 294 units; the stepping adds a step's worth.
    EXPECT_NEAR(ball->y, 294, 6);
    EXPECT_NEAR(ball->x, 0, 1e-9);
    EXPECT_NEAR(world.linearVelocity(id).y, 9.8 * 60, 1);
    EXPECT_EQ(world.position(id).y, ball->y);
}

TEST_F(PhysicsTest, StepsAre60ASecondWhateverTheFrames) {
    for (Millis frame : {1, 7, 16, 33, 100}) {
        Runtime local{{.headless = true, .frameMs = frame}};
        PhysicsWorld world;
        world.start();
        local.advance(2000);
        EXPECT_EQ(world.stepsTaken(), 120u) << frame << " ms frames";
    }
    // A stalled loop catches up at most ten steps and drops the rest.
    PhysicsWorld world;
    world.start();
    rt.step(1000);
    EXPECT_EQ(world.stepsTaken(), 10u);
    rt.step(17);  // the 61st step is due at 1016.7 ms
    EXPECT_EQ(world.stepsTaken(), 11u);
}

TEST_F(PhysicsTest, TheWorldStopsWithItsOwner) {
    PhysicsWorld world;
    OwnerId scene = newOwner();
    {
        OwnerScope scope(scene);
        world.start();
    }
    rt.advance(100);
    EXPECT_EQ(world.stepsTaken(), 6u);
    rt.cancelOwned(scene);
    rt.advance(1000);
    EXPECT_EQ(world.stepsTaken(), 6u);
}

TEST_F(PhysicsTest, ABodyLandsOnAStaticFloorAndRestsOnIt) {
    PhysicsWorld world;
    auto floor = picture(400, 10, 0, 100);
    auto ball = picture(40, 40, 0, 0);
    world.addBody(floor, {.type = BodyType::Static, .friction = 0.5});
    world.addBody(ball, {.radius = 20.0, .bounce = 0});
    world.start();
    rt.advance(3000);
    EXPECT_EQ(floor->y, 100) << "static bodies stay";
    EXPECT_NEAR(ball->y, 100 - 5 - 20, 1.5) << "resting on the floor's top";
}

TEST_F(PhysicsTest, ARestingBodyMovesAgainWhenTheGravityTurns) {
    PhysicsWorld world;
    auto floor = picture(400, 10, 0, 100);
    auto ball = picture(40, 40, 0, 0);
    world.addBody(floor, {.type = BodyType::Static, .friction = 0.5});
    world.addBody(ball, {.radius = 20.0});
    world.start();
    rt.advance(5000);  // long enough to come to rest and fall asleep
    double restingX = ball->x;
    world.setGravity(-9.8, 1);
    rt.advance(500);
    EXPECT_LT(ball->x, restingX - 50) << "it rolls off to the left";
}

TEST_F(PhysicsTest, BounceKeepsSomeOfTheSpeed) {
    auto highestAfterLanding = [&](double bounce) {
        Runtime local{{.headless = true}};
        Group& v = local.stage().emplace<Group>();
        PhysicsWorld world;
        auto floor = newImage(v, "x.png", 400, 10);
        floor->y = 100;
        auto ball = newImage(v, "x.png", 20, 20);
        world.addBody(floor, {.type = BodyType::Static});
        world.addBody(ball, {.radius = 10.0, .bounce = bounce});
        world.start();
        double highest = 1e9;
        bool landed = false;
        for (int i = 0; i < 120; ++i) {
            local.advance(16);
            if (ball->y > 80) landed = true;
            if (landed) highest = std::min(highest, ball->y);
        }
        return highest;
    };
    double none = highestAfterLanding(0), lively = highestAfterLanding(0.9);
    EXPECT_GT(none, 80) << "no bounce: it stays down";
    EXPECT_LT(lively, 20) << "0.9: back up most of the way";
}

TEST_F(PhysicsTest, ARectangleComesFromThePicturesSizeScaleAndReferencePoint) {
    PhysicsWorld world({.gravityY = 0});
    // A 100 × 20 picture at twice its size, its reference point at its top-left corner.
    auto wall = picture(100, 20, 0, 0);
    wall->xScale = wall->yScale = 2;
    wall->setReferencePoint(ReferencePoint::TopLeft);
    world.addBody(wall, {.type = BodyType::Static});
    // Balls dropped on where the wall's box is, and just beside it.
    auto inside = picture(10, 10, 90, 60);
    auto beside = picture(10, 10, 115, 60);
    BodyId a = world.addBody(inside, {.radius = 5.0});
    BodyId b = world.addBody(beside, {.radius = 5.0});
    world.setLinearVelocity(a, 0, -300);
    world.setLinearVelocity(b, 0, -300);
    world.start();
    rt.advance(500);
    // The box spans -100..100 in x and -20..20 in y around the old centre; x 90 lies under it.
    Bounds box = wall->contentBounds();
    EXPECT_NEAR(box.yMax, 20, 1e-9);
    EXPECT_GE(inside->y, box.yMax + 4) << "stopped by the wall";
    EXPECT_LT(beside->y, box.yMin) << "flew past its end";
}

TEST_F(PhysicsTest, SidewaysGravityAndThrowsInUnitsPerSecond) {
    PhysicsWorld world;
    world.setGravity(-9.8, 0);
    EXPECT_NEAR(world.gravity().x, -9.8, 1e-6);
    auto ball = picture(10, 10, 0, 0);
    BodyId id = world.addBody(ball, {.radius = 5.0});
    world.setLinearVelocity(id, 0, 120);  // 2 m/s down
    world.start();
    rt.advance(500);
    EXPECT_NEAR(ball->y, 60, 1.5);
    EXPECT_LT(ball->x, -60);
}

TEST_F(PhysicsTest, StaleIdsAndRemovedPicturesAreHandledSafely) {
    PhysicsWorld world;
    auto a = picture(10, 10, 0, 0);
    BodyId first = world.addBody(a, {.radius = 5.0});
    world.removeBody(first);
    EXPECT_FALSE(world.valid(first));
    world.removeBody(first);  // twice: nothing
    auto b = picture(10, 10, 50, 0);
    BodyId second = world.addBody(b, {.radius = 5.0});
    EXPECT_EQ(second.slot, first.slot) << "the slot is reused ...";
    EXPECT_FALSE(world.valid(first)) << "... but the old id stays stale";
    world.setLinearVelocity(first, 1000, 0);  // reaches nobody
    EXPECT_EQ(world.linearVelocity(second).x, 0);
    EXPECT_EQ(world.bodyOf(*b), second);

    // A body whose picture leaves the display leaves the world at the next step.
    b->removeSelf();
    EXPECT_EQ(world.bodyCount(), 1u);
    world.step();
    EXPECT_EQ(world.bodyCount(), 0u);
    EXPECT_FALSE(world.valid(second));
    // No picture, no body.
    EXPECT_FALSE(world.addBody(Handle<Node>(), {}));
}

TEST_F(PhysicsTest, TheSameRunGivesTheSameState) {
    auto run = [] {
        Runtime local{{.headless = true}};
        Group& v = local.stage().emplace<Group>();
        PhysicsWorld world;
        auto floor = newImage(v, "x.png", 500, 10);
        floor->y = 150;
        world.addBody(floor, {.type = BodyType::Static});
        std::vector<BodyId> ids;
        for (int i = 0; i < 20; ++i) {
            auto piece = newImage(v, "x.png", 30, 20);
            piece->x = -200 + i * 20;
            piece->y = -100 - i * 15;
            BodyOptions o{.density = 0.3 + i * 0.1, .friction = 0.3, .bounce = 0.5};
            if (i % 2) o.radius = 12.0;
            ids.push_back(world.addBody(piece, o));
            world.setLinearVelocity(ids.back(), 250 - i * 25, i * 40);
        }
        world.start();
        local.advance(5000);
        std::uint64_t hash = 1469598103934665603ull;
        for (BodyId id : ids) {
            for (double v : {world.position(id).x, world.position(id).y, world.angle(id)}) {
                std::uint64_t bits;
                std::memcpy(&bits, &v, sizeof bits);
                hash = (hash ^ bits) * 1099511628211ull;
            }
        }
        return hash;
    };
    EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace stallora::platform::physics

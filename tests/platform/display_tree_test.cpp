/*
 * Builds small display trees and checks their geometry, lifetime, order and dump. Objects are
 * created under a group and reached through handles, which turn empty when the object is removed,
 * while reclaiming the nodes is a separate, later step. Positions are relative to the parent, so
 * content bounds combine an object's own scale, rotation and anchor with those of the groups above
 * it. Children are kept back to front, and both reordering and the dump follow that order.
 */
#include <gtest/gtest.h>

#include "platform/display/display.h"
#include "platform/runtime.h"

namespace stallora::platform {
namespace {

struct DisplayTreeTest : ::testing::Test {
    Runtime rt;
    // Initialised from the runtime's stage, so it must stay declared after it.
    Group& view = rt.stage().emplace<Group>();
};

TEST_F(DisplayTreeTest, BoundsFollowScaleRotationReferencePointAndParents) {
    struct Case {
        const char* what;
        double x, y, rotation, xScale, yScale;
        ReferencePoint ref;
        // Expected centre and size in content units. A quarter turn swaps 40 × 20 into 20 × 40,
        // and a negative scale mirrors the object without making its width negative.
        double cx, cy, w, h;
    } cases[] = {
        {"plain", 10, 20, 0, 1, 1, ReferencePoint::Center, 10, 20, 40, 20},
        {"scaled", 0, 0, 0, 2, 0.5, ReferencePoint::Center, 0, 0, 80, 10},
        {"top-left", 0, 0, 0, 1, 1, ReferencePoint::TopLeft, 20, 10, 40, 20},
        {"quarter turn", 5, 5, 90, 1, 1, ReferencePoint::Center, 5, 5, 20, 40},
        {"flipped", 0, 0, 0, -1, 1, ReferencePoint::Center, 0, 0, 40, 20},
    };
    for (const auto& c : cases) {
        auto r = newRect(view, 40, 20);
        // With the anchor at 0 the position names the top-left corner, so the centre of a 40 × 20
        // box lies 20 right of it and 10 below.
        r->anchorX = c.ref == ReferencePoint::TopLeft ? 0 : 0.5;
        r->anchorY = c.ref == ReferencePoint::TopLeft ? 0 : 0.5;
        r->x = c.x, r->y = c.y, r->rotation = c.rotation, r->xScale = c.xScale, r->yScale = c.yScale;
        Bounds b = r->contentBounds();
        EXPECT_NEAR(b.centre().x, c.cx, 1e-6) << c.what;
        EXPECT_NEAR(b.centre().y, c.cy, 1e-6) << c.what;
        EXPECT_NEAR(b.width(), c.w, 1e-6) << c.what;
        EXPECT_NEAR(b.height(), c.h, 1e-6) << c.what;
        r->removeSelf();
    }
    // A scaled, moved group scales and moves what is in it.
    auto g = newGroup(view);
    g->x = 100;
    g->xScale = g->yScale = 2;
    auto inner = newRect(*g, 10, 10);
    inner->x = 5;
    Bounds b = inner->contentBounds();
    // The inner x is scaled before the group's is added: 100 + 2 × 5 = 110. Its width of 20 then
    // spans 100 to 120, which is also all the group covers.
    EXPECT_NEAR(b.centre().x, 110, 1e-6);
    EXPECT_NEAR(b.width(), 20, 1e-6);
    Bounds gb = g->contentBounds();
    EXPECT_NEAR(gb.xMin, 100, 1e-6);
    EXPECT_NEAR(gb.xMax, 120, 1e-6);
}

TEST_F(DisplayTreeTest, SetReferencePointKeepsTheObjectInPlace) {
    auto r = newRect(view, 40, 20);
    r->x = 100;
    r->y = 50;
    r->xScale = 2;
    // The position is rewritten to make up for the new anchor. Twice as wide, the box is 80 × 20,
    // so its corner is at 100 - 40 = 60 and 50 - 10 = 40.
    r->setReferencePoint(ReferencePoint::TopLeft);
    EXPECT_DOUBLE_EQ(r->x, 60);
    EXPECT_DOUBLE_EQ(r->y, 40);
    EXPECT_NEAR(r->contentBounds().centre().x, 100, 1e-9);
}

TEST_F(DisplayTreeTest, RemovalEmptiesEveryHandleOfTheSubtreeAndReusedSlotsStayEmpty) {
    auto g = newGroup(view);
    auto child = newImage(*g, "images/none.png", 10, 10);
    Handle<Node> asNode = child;
    // Taken while the group and its child both live, hence the difference of two after collecting.
    std::size_t before = liveNodeCount();
    // Handles read as empty at once, before collectRemoved has run, and so does the one converted
    // to the base type.
    g->removeSelf();
    EXPECT_FALSE(g);
    EXPECT_FALSE(child);
    EXPECT_FALSE(asNode);
    remove(g);  // tolerant: removing an absent object does nothing
    EXPECT_EQ(view.numChildren(), 0u);
    collectRemoved();
    EXPECT_EQ(liveNodeCount(), before - 2);
    // New objects take the freed slots; the old handles must not see them.
    auto fresh1 = newRect(view, 1, 1);
    auto fresh2 = newRect(view, 1, 1);
    EXPECT_TRUE(fresh1 && fresh2);
    EXPECT_FALSE(g);
    EXPECT_FALSE(child);
}

TEST_F(DisplayTreeTest, ToFrontAndAdoptReorderWithinTheTree) {
    auto a = newRect(view, 1, 1), b = newRect(view, 1, 1), c = newRect(view, 1, 1);
    // The last child is the front, so a, b, c becomes b, c, a.
    a->toFront();
    EXPECT_EQ(&view.child(2), a.get());
    EXPECT_EQ(&view.child(0), b.get());
    auto other = newGroup(view);
    other->adopt(*c);
    EXPECT_EQ(c->parent(), other.get());
    EXPECT_TRUE(c);  // moving is not removing
    other->adopt(*other);  // a group cannot hold itself
    EXPECT_EQ(other->parent(), &view);
    // Back between b and a, where it came from; an index past the end means the front.
    view.adopt(*c, 1);
    EXPECT_EQ(other->numChildren(), 0u);
    EXPECT_EQ(&view.child(1), c.get());
    EXPECT_EQ(&view.child(2), a.get());
    // Taking b out of the view as well shows that adopting moves a node between parents in one
    // call.
    other->adopt(*b, 99);
    EXPECT_EQ(&other->child(0), b.get());
}

TEST_F(DisplayTreeTest, DumpGivesKindsLabelsBoundsAndChildrenInOrder) {
    view.name = "scene";
    auto img = newImage(view, "images/wok_9.png", 88, 10);
    img->x = 4;
    img->y = 82;
    img->name = "food1";
    auto sheet = newImageSheet("images/cook.png", 20, 20, 4);
    auto s = newSprite(view, sheet, {{"normal", {}, 1, 4, 400, 0}});
    s->id = "cook";
    s->alpha = 0.25;
    auto json = dumpStage("playlevel", rt.clock.now(), rt.stage());
    EXPECT_EQ(json["scene"], "playlevel");
    // The fixture's group is the second child of the root, not the first.
    const auto& scene = json["root"]["children"][1];
    EXPECT_EQ(scene["name"], "scene");
    ASSERT_EQ(scene["children"].size(), 2u);
    const auto& food = scene["children"][0];
    EXPECT_EQ(food["kind"], "image");
    EXPECT_EQ(food["image"], "images/wok_9.png");
    EXPECT_EQ(food["x"], 4);
    EXPECT_EQ(food["y"], 82);
    EXPECT_EQ(food["width"], 88);
    EXPECT_EQ(food["height"], 10);
    EXPECT_EQ(food["visible"], true);
    // An id that was never set is left out of the dump, not written as an empty string.
    EXPECT_FALSE(food.contains("id"));
    const auto& cook = scene["children"][1];
    EXPECT_EQ(cook["kind"], "sprite");
    EXPECT_EQ(cook["id"], "cook");
    EXPECT_EQ(cook["sequence"], "normal");
    // No time has passed since the sprite was made, so it still shows frame 1.
    EXPECT_EQ(cook["frame"], 1);
    EXPECT_DOUBLE_EQ(cook["alpha"].get<double>(), 0.25);
}

}  // namespace
}  // namespace stallora::platform

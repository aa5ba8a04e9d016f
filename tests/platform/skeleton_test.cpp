// The skeleton animator: reading a skeleton file at a scale, the bind pose and the world
// transform, animations sampled linearly or stepped with and without looping, and the pictures
// placed where their bones are.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/display/display.h"
#include "platform/runtime.h"
#include "platform/skeleton/skeleton.h"

namespace stallora::platform::skeleton {
namespace {

// An arm: the shoulder at (10, 0) of the root, turned 90° (pointing down the screen), 40 long;
// the hand at its end; one picture on each, the hand's slot without a picture in one variant.
constexpr const char* kArm = R"({
  "skeleton": {"name": "arm", "width": 50, "height": 100},
  "bones": [
    {"name": "root", "length": 0, "x": 0, "y": 0, "rotation": 0, "scaleX": 1, "scaleY": 1},
    {"name": "shoulder", "parent": "root", "length": 40, "x": 10, "y": 0, "rotation": 90, "scaleX": 1, "scaleY": 1},
    {"name": "hand", "parent": "shoulder", "length": 10, "x": 40, "y": 0, "rotation": 0, "scaleX": 1, "scaleY": 1}
  ],
  "slots": [
    {"name": "upper", "bone": "shoulder", "attachment": {"name": "upper", "x": 20, "y": 0, "rotation": -90, "width": 8, "height": 40}},
    {"name": "hand", "bone": "hand", "attachment": {"name": "hand", "x": 0, "y": 0, "rotation": 0, "width": 6, "height": 6}},
    {"name": "empty", "bone": "root"}
  ],
  "animations": {
    "wave": {"duration": 2, "bones": {
      "shoulder": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": -90}, {"time": 2, "angle": 0}]},
      "root": {"translate": [{"time": 0, "x": 0, "y": 0, "curve": "stepped"}, {"time": 1, "x": 5, "y": -5}, {"time": 2, "x": 0, "y": 0}],
               "scale": [{"time": 0, "x": 1, "y": 1}, {"time": 2, "x": 2, "y": 2}]},
      "ghost": {"rotate": [{"time": 0, "angle": 10}, {"time": 1, "angle": 20}]}
    }}
  }
})";

struct SkeletonTest : ::testing::Test {
    Runtime rt{{.headless = true}};
    Group& view = rt.stage().emplace<Group>();

    std::shared_ptr<const SkeletonData> arm(double scale = 1) {
        std::string error;
        auto data = parseSkeletonData(kArm, scale, &error);
        EXPECT_TRUE(data) << error;
        return std::make_shared<const SkeletonData>(*data);
    }
    static PictureHook pictures() {
        return [](const std::string& name) { return "images/test/" + name + ".png"; };
    }
    static Point at(const BonePose& bone, double x = 0, double y = 0) { return bone.world.apply({x, y}); }
};

void expectNear(Point a, Point b, double tolerance = 1e-6) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
}

TEST_F(SkeletonTest, TheBindPosePlacesBonesAndPicturesDownTheTree) {
    Skeleton s(arm(), view, pictures());
    expectNear(at(*s.findBone("shoulder")), {10, 0});
    expectNear(at(*s.findBone("hand")), {10, 40});  // 40 along a bone pointing down
    // The upper arm's picture stands upright at the middle of the bone.
    auto upper = s.picture("upper");
    ASSERT_TRUE(upper);
    EXPECT_EQ(upper->file, "images/test/upper.png");
    EXPECT_NEAR(upper->x, 10, 1e-9);
    EXPECT_NEAR(upper->y, 20, 1e-9);
    EXPECT_NEAR(std::fmod(upper->rotation + 360, 360), 0, 1e-9);
    Bounds b = upper->contentBounds();
    EXPECT_NEAR(b.width(), 8, 1e-6);
    EXPECT_NEAR(b.height(), 40, 1e-6);
    // One picture per visible attachment: the empty slot shows nothing.
    EXPECT_EQ(s.group()->numChildren(), 2u);
    EXPECT_FALSE(s.picture("empty"));
}

TEST_F(SkeletonTest, TheScaleMultipliesLengthsAndSizesButNotAngles) {
    auto data = arm(0.5);
    EXPECT_DOUBLE_EQ(data->bones[1].x, 5);
    EXPECT_DOUBLE_EQ(data->bones[1].length, 20);
    EXPECT_DOUBLE_EQ(data->bones[1].rotation, 90);
    EXPECT_DOUBLE_EQ(data->slots[0].attachment->height, 20);
    Skeleton s(data, view, pictures());
    expectNear(at(*s.findBone("hand")), {5, 20});
    s.apply(*data->findAnimation("wave"), 1, false);
    s.updateWorldTransform();
    expectNear(at(*s.findBone("root")), {2.5, -2.5});  // translations are lengths too
}

TEST_F(SkeletonTest, AnAnimationIsSampledAtATimeLinearOrStepped) {
    auto data = arm();
    const Animation* wave = data->findAnimation("wave");
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(data->findAnimation("dance"), nullptr);
    Skeleton s(data, view, pictures());
    struct Case {
        double time;
        double shoulder;  // the shoulder's rotation
        Point root;       // the root's place (stepped from 0 to 1)
        double scale;
    } cases[] = {
        {0, 90, {0, 0}, 1}, {0.5, 45, {0, 0}, 1.25}, {1, 0, {5, -5}, 1.5}, {1.5, 45, {2.5, -2.5}, 1.75},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        s.apply(*wave, c.time, true);
        EXPECT_NEAR(s.findBone("shoulder")->rotation, c.shoulder, 1e-9);
        EXPECT_NEAR(s.findBone("root")->x, c.root.x, 1e-9);
        EXPECT_NEAR(s.findBone("root")->y, c.root.y, 1e-9);
        EXPECT_NEAR(s.findBone("root")->scaleX, c.scale, 1e-9);
    }
}

TEST_F(SkeletonTest, LoopingWrapsTheTimeAndOtherwiseItHoldsAtTheEnd) {
    auto data = arm();
    const Animation& wave = *data->findAnimation("wave");
    Skeleton s(data, view, pictures());
    s.apply(wave, 2.5, true);
    double looped = s.findBone("shoulder")->rotation;
    s.apply(wave, 0.5, true);
    EXPECT_NEAR(looped, s.findBone("shoulder")->rotation, 1e-9);
    s.apply(wave, 2.5, false);
    EXPECT_NEAR(s.findBone("shoulder")->rotation, 90, 1e-9) << "held at the last key";
    EXPECT_NEAR(s.findBone("root")->scaleX, 2, 1e-9);
    // The bind pose undoes it all.
    s.setToBindPose();
    EXPECT_NEAR(s.findBone("shoulder")->rotation, 90, 1e-9);
    EXPECT_NEAR(s.findBone("root")->scaleX, 1, 1e-9);
}

TEST_F(SkeletonTest, TheWorldTransformMovesThePicturesWithTheirBones) {
    auto data = arm();
    Skeleton s(data, view, pictures());
    s.apply(*data->findAnimation("wave"), 1, true);  // the arm points right, the root moved by (5, -5), scale 1.5
    Point before{s.picture("hand")->x, s.picture("hand")->y};
    expectNear(before, {10, 40});  // nothing moves before the world transform is updated
    s.updateWorldTransform();
    // hand = root (5, -5) + 1.5 × (shoulder offset (10, 0) + 40 along x).
    expectNear({s.picture("hand")->x, s.picture("hand")->y}, {5 + 1.5 * 50, -5});
    EXPECT_NEAR(s.picture("hand")->xScale, 1.5, 1e-9);
    // Mirrored around the root.
    s.flipX = true;
    s.updateWorldTransform();
    expectNear({s.picture("hand")->x, s.picture("hand")->y}, {-(5 + 1.5 * 50), -5});
    EXPECT_LT(s.picture("hand")->yScale * s.picture("hand")->xScale, 0) << "drawn mirrored";
    // The group carries the whole skeleton.
    s.group()->x = 100;
    EXPECT_NEAR(s.picture("hand")->contentBounds().centre().x, 100 - 80, 1e-6);
}

TEST_F(SkeletonTest, AFileThatIsNoSkeletonIsRefusedWithAReason) {
    struct Case {
        const char* json;
        const char* reason;
    } cases[] = {
        {"not json", "not a JSON object"},
        {R"({"bones": []})", "no bones"},
        {R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})", "comes before its parent"},
        {R"({"bones": [{"name": "a"}, {"name": "a"}]})", "named twice"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "z"}]})", "unknown bone"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parseSkeletonData(c.json, 1, &error)) << c.json;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(readSkeletonData("images/none/skeleton.json", 1, &error));
    EXPECT_NE(error.find("no skeleton file"), std::string::npos);
}

TEST_F(SkeletonTest, RilvasBakedSkeletonDancesAndLoopsEveryFourSeconds) {
    std::string error;
    auto data = readSkeletonData("images/rilva/skeleton.json", 0.55, &error);
    ASSERT_TRUE(data) << error;
    auto shared = std::make_shared<const SkeletonData>(*data);
    const Animation* dance = shared->findAnimation("dance");
    ASSERT_NE(dance, nullptr);
    EXPECT_DOUBLE_EQ(dance->duration, 4);
    Skeleton s(shared, view, [](const std::string& name) { return "images/rilva/" + name + ".png"; });
    EXPECT_EQ(s.group()->numChildren(), shared->slots.size());
    // Bind pose: the figure stands on its root, about 0.55 of its 320 units tall.
    Bounds bind = s.group()->contentBounds();
    EXPECT_NEAR(bind.yMax, 0, 12);
    EXPECT_GT(bind.height(), 0.55 * 250);
    EXPECT_LT(bind.height(), 0.55 * 380);
    auto pose = [&](double t) {
        s.apply(*dance, t, true);
        s.updateWorldTransform();
        std::vector<double> out;
        for (const auto& child : s.group()->children()) out.insert(out.end(), {child->x, child->y, child->rotation});
        return out;
    };
    auto start = pose(0), middle = pose(1), end = pose(4);
    EXPECT_NE(start, middle);
    ASSERT_EQ(start.size(), end.size());
    for (std::size_t i = 0; i < start.size(); ++i) EXPECT_NEAR(start[i], end[i], 1e-6);
}

}  // namespace
}  // namespace stallora::platform::skeleton

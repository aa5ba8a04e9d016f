/*
 * Drives sprites on a runtime's virtual clock and checks which frame shows, which events fire and
 * when. Sequences read as name, frame list, first sheet frame, frame count, time for one pass in
 * ms, and number of passes, with 0 meaning without end. Expected times fall on multiples of 16
 * because sprites move on with the 16 ms frames of the loop.
 */
#include <gtest/gtest.h>

#include "platform/display/display.h"
#include "platform/runtime.h"

namespace stallora::platform {
namespace {

struct SpriteTest : ::testing::Test {
    Runtime rt;
    std::shared_ptr<const ImageSheet> sheet = newImageSheet("images/sheet.png", 10, 10, 8);
    std::vector<std::string> events;

    Handle<Sprite> make(std::vector<SpriteSequence> seqs) {
        auto s = newSprite(rt.stage(), sheet, std::move(seqs));
        s->addListener([this](const SpriteEvent& e) { events.push_back(e.phase + "@" + std::to_string(rt.clock.now())); });
        return s;
    }
};

TEST_F(SpriteTest, FrameAtAGivenTimeOnceVersusLoop) {
    // Four frames in 400 ms: each shows for 100 ms.
    auto once = make({{"once", {}, 1, 4, 400, 1}});
    auto loop = make({{"loop", {}, 5, 4, 400, 0}});
    once->play();
    loop->play();
    struct Point { Millis at; int onceFrame, loopFrame; } points[] = {
        {0, 1, 1}, {96, 1, 1}, {112, 2, 2}, {352, 4, 4}, {400, 4, 1}, {512, 4, 2}, {1200, 4, 1},
    };
    for (const auto& p : points) {
        rt.advance(p.at - rt.clock.now());
        EXPECT_EQ(once->frame(), p.onceFrame) << "at " << p.at;
        EXPECT_EQ(loop->frame(), p.loopFrame) << "at " << p.at;
    }
    EXPECT_FALSE(once->isPlaying());
    EXPECT_TRUE(loop->isPlaying());
    EXPECT_EQ(loop->sheetFrame(), 5);
}

// Two passes of 200 ms. The first end is noticed on the first frame at or after 200, which is 208.
// The second still ends at 400, so passes are counted from the start of play and not from the late
// frame.
TEST_F(SpriteTest, EventsWhenEachPassEndsAndWhenTheLastEnds) {
    auto s = make({{"twice", {}, 1, 2, 200, 2}});
    s->play();
    rt.advance(1000);
    EXPECT_EQ(events, (std::vector<std::string>{"began@0", "loop@208", "ended@400"}));
}

TEST_F(SpriteTest, FrameListsSetSequenceSetFrameAndPause) {
    auto s = make({{"a", {}, 1, 2, 200, 0}, {"pick", {7, 3, 5}, 1, 1, 300, 0}});
    s->setSequence("pick");
    EXPECT_EQ(s->sequence(), "pick");
    EXPECT_EQ(s->sheetFrame(), 7);
    s->setFrame(3);
    EXPECT_EQ(s->sheetFrame(), 5);
    s->setSequence("nope");  // unknown names change nothing
    EXPECT_EQ(s->sequence(), "pick");
    s->setFrame(1);
    s->play();
    rt.advance(112);
    EXPECT_EQ(s->sheetFrame(), 3);
    // Frame 2 is 12 ms old here. After play it still shows at 96 ms and changes by 112, so its 100
    // ms start afresh; counting on would give 108 and frame 3 at the first check.
    s->pause();
    rt.advance(1000);
    EXPECT_EQ(s->frame(), 2);
    s->play();  // goes on from where it stopped
    rt.advance(96);
    EXPECT_EQ(s->frame(), 2);
    rt.advance(16);
    EXPECT_EQ(s->frame(), 3);
}

TEST_F(SpriteTest, SheetFramesRunLeftToRightThenDown) {
    ImageSheet grid{"images/grid.png", 10, 20, 6, 30, 40};
    Bounds f5 = grid.frameRect(5);
    EXPECT_DOUBLE_EQ(f5.xMin, 10);
    EXPECT_DOUBLE_EQ(f5.yMin, 20);
    EXPECT_DOUBLE_EQ(f5.width(), 10);
    EXPECT_DOUBLE_EQ(f5.height(), 20);
}

TEST_F(SpriteTest, ListenerOfALeftSceneNeverFires) {
    OwnerId scene = newOwner();
    setCurrentOwner(scene);
    auto s = make({{"loop", {}, 1, 2, 100, 0}});
    // The listener belongs to the owner current when it was added, so resetting the owner before
    // play does not free it from the scene.
    setCurrentOwner(kNoOwner);
    s->play();
    events.clear();
    retireOwner(scene);
    rt.advance(500);
    EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace stallora::platform

// A real "signlevel" scene on a fresh offscreen runtime with recording audio, a temporary
// documents folder and scripted draws; touches go in at stage positions as a finger makes them.
#pragma once

#include <string>

#include "common/level_scene_fixture.h"
#include "scenes/signing/sign_level.h"

namespace stallora::signing::testing {

// Places on the table a finger uses.
constexpr platform::Point kPile{170, 90};
constexpr platform::Point kBoard{39, 90};
constexpr platform::Point kBoardBookTap{39, 100};  // below the stamp's reach
constexpr platform::Point kPlate{38, 39};
constexpr platform::Point kComb{-195, 112};
constexpr platform::Point kHairSpot{-90, 55};
constexpr platform::Point kOffTheHair{-90, 110};
constexpr platform::Point kTables[] = {{-135, -51}, {10, -2}, {162, -53}};

class SignLevelTest : public stallora::testing::LevelSceneTest {
protected:
    SignLevelTest() : LevelSceneTest(true) {}

    // Enters the level. The script feeds the draws: its first value sets the first cockroach
    // (on tick 20 + it; without a script tick 21); after it, without more, the first tick asks a
    // book at table 0 and nothing else asks.
    void enter(std::initializer_list<int> script = {}, const std::string& device = "iphone") {
        random->push(script);
        startRuntime(device);
        rt->scenes.add<SignLevel>(kSignLevelScene);
        rt->scenes.gotoScene(kSignLevelScene);
        rt->step(0);
        ASSERT_NE(scene(), nullptr);
    }

    SignLevel* scene() const { return dynamic_cast<SignLevel*>(rt->scenes.current()); }
    SigningLevel& signing() const { return *scene()->signing(); }
    platform::Sprite* sprite(const std::string& name) const { return dynamic_cast<platform::Sprite*>(find(name)); }

    // A book from the pile, stamped four times, on the plate.
    void signABook() {
        drag(kPile, kBoard);
        for (int i = 0; i < 4; ++i) {
            tap(kBoardBookTap);
            advance(450);
        }
        drag(kBoard, kPlate);
    }
    // The comb in and out of the hair spot, `strokes` times, then let go.
    void comb(int strokes) {
        rt->touchBegin(kComb.x, kComb.y);
        for (int i = 0; i < strokes; ++i) {
            rt->touchMove(kHairSpot.x, kHairSpot.y);
            rt->touchMove(kOffTheHair.x, kOffTheHair.y);
        }
        rt->touchEnd(kOffTheHair.x, kOffTheHair.y);
    }
};

}  // namespace stallora::signing::testing

// A real "playlevel" scene under the results fixture: the level is played by touches in
// virtual time and ends into the results, with the game's shared cloud client.
#pragma once

#include "results_fixture.h"
#include "game/game_random.h"
#include "scenes/cooking/play_level.h"

namespace stallora::level::testing {

constexpr platform::Point kRawClam{117, 78};
constexpr platform::Point kWok0{4, 82};
constexpr platform::Point kFireOff0{6, 145};
constexpr platform::Point kPlate{-132, 37};
constexpr platform::Point kTable0{-135, -51};

class LevelEndTest : public ResultsTest {
protected:
    void SetUp() override {
        ResultsTest::SetUp();
        cloud::cloud().setBaseAddress(baseUrl());
        // The first tick orders a clam at table 0, nothing else.
        game::setGameRandom(std::make_unique<platform::ScriptedRandom>());
        rt.scenes.add<cooking::PlayLevel>("playlevel");
    }
    void TearDown() override {
        game::seedGameRandom(0);
        ResultsTest::TearDown();
    }
    cooking::PlayLevel* level() { return dynamic_cast<cooking::PlayLevel*>(rt.scenes.current()); }
    void drag(platform::Point from, platform::Point to) {
        rt.touchBegin(from.x, from.y);
        rt.touchMove((from.x + to.x) / 2, (from.y + to.y) / 2);
        rt.touchMove(to.x, to.y);
        rt.touchEnd(to.x, to.y);
    }
    // Fries a clam, plates it and serves it to table 0 (+100 paid, −50 for the clam), then lets
    // the clock run out.
    void playOneClamToTheEnd() {
        rt.scenes.gotoScene("playlevel");
        rt.step(0);
        ASSERT_NE(level(), nullptr);
        drag(kRawClam, kWok0);
        rt.advance(3500);
        rt.tap(kWok0.x, kWok0.y);  // one stir keeps it from burning
        rt.advance(4000);
        rt.tap(kFireOff0.x, kFireOff0.y);
        drag(kWok0, kPlate);
        drag({kPlate.x, kPlate.y - 2}, kTable0);
        ASSERT_EQ(level()->kitchen()->levelScore(), 50);
        rt.advance(static_cast<platform::Millis>(level()->kitchen()->timeLeft()) * 1000 + 100);
        ASSERT_TRUE(level()->kitchen()->ended());
        rt.advance(250);
        ASSERT_NE(overlay(), nullptr);
    }
    std::string hudText(const std::string& name) { return text(name); }

    // Lets the clock run out without serving anything.
    void idleToTheEnd() {
        rt.scenes.gotoScene("playlevel");
        rt.step(0);
        ASSERT_NE(level(), nullptr);
        rt.advance(static_cast<platform::Millis>(level()->kitchen()->timeLeft()) * 1000 + 100);
        ASSERT_TRUE(level()->kitchen()->ended());
        rt.advance(250);
        ASSERT_NE(overlay(), nullptr);
    }
};

}  // namespace stallora::level::testing

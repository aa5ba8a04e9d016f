// A whole level played by script on the real view, with screenshots of the kitchen at its start,
// while busy and at the end (written to the build folder; the README shows copies).
#include <filesystem>

#include "play_level_fixture.h"

namespace stallora::cooking::testing {
namespace {

namespace fs = std::filesystem;

class LevelRunTest : public PlayLevelTest {
protected:
    fs::path shots = fs::path(STALLORA_BINARY_DIR) / "screenshots";
    void shoot(const std::string& name) {
        fs::create_directories(shots);
        ASSERT_TRUE(rt->screenshot((shots / name).string())) << name;
    }
};

TEST_F(LevelRunTest, AWholeLevelWithBothWoksTheBoardTheBeerAndThreeTables) {
    // Tables 0, 1 and 2 order clam, beer and rice with clam on the first three ticks; the
    // cockroach waits 40 ticks.
    enterOn("iphone-old", {"wok", "rice", "noodle", "rice_clam", "knife2", "wok9", "spatula4"}, 2,
            {20, 0, 0, 15, 1, 4, 15, 2, 7});
    shoot("kitchen_start.png");

    drag({117, 78}, {4, 82});      // a clam into wok 0
    drag({-68, 44}, {-122, 82});   // rice into wok 1
    advance(3000);
    drag({117, 78}, {-122, 82});   // a clam onto the rice: rice with clam
    ASSERT_EQ(kitchen().wokKind(1), kRiceClam);
    tap({4, 82});
    tap({-122, 82});
    drag({194, 77}, {26, 26});     // a crab onto the board
    tap({26, 26});
    advance(500);
    drag({-189, 50}, {-220, -6});  // the opener onto the cap
    advance(1000);
    shoot("kitchen_busy.png");
    EXPECT_TRUE(kitchen().boardBusy());
    EXPECT_TRUE(kitchen().beerOpened());

    drag({-216, 23}, {10, -2});    // the beer to table 1
    EXPECT_EQ(kitchen().levelScore(), -50 - 40 - 50 - 50 - 20 + 50);
    advance(2500);                 // wok 0 has fried 7 s (stirred once)
    tap({6, 145});
    drag({4, 82}, {-132, 37});
    drag({-132, 35}, {-135, -51}); // the clam to table 0
    EXPECT_EQ(kitchen().levelScore(), -50 - 40 - 50 - 50 - 20 + 50 + 100);

    advance(static_cast<platform::Millis>(kitchen().timeLeft()) * 1000 + 100);
    ASSERT_TRUE(kitchen().ended());
    advance(300);
    shoot("kitchen_end.png");
    EXPECT_EQ(game::globals().score, kitchen().finalScore());
}

}  // namespace
}  // namespace stallora::cooking::testing

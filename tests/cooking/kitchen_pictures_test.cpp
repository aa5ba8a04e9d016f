// The kitchen's pictures are made while the loading scene before it shows: entering the level
// makes none, and a whole round played to its results, paused once, makes none while drawing.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/loading_scene.h"
#include "game/game_random.h"
#include "game/globals.h"
#include "game/records.h"
#include "platform/automation/driver.h"
#include "platform/render/renderer.h"
#include "platform/runtime.h"
#include "platform/storage/credential_store.h"
#include "platform/storage/documents.h"
#include "scenes/cooking/kitchen_hud.h"
#include "scenes/cooking/play_level.h"
#include "cooking/whole_level_touches.h"
#include "storage/temp_folder.h"

namespace stallora::cooking {
namespace {

// Plays a scripted round in a real Runtime and reads the texture cache's counters to prove that
// pictures are ready before they are needed. The loading scene prepares them, the level is
// entered, and the driver's touches then run the round up to its results while frames are drawn.
// The counter for pictures made on entry must keep the value it had before the level, and the one
// for pictures made while drawing must stay 0. The scene here builds nothing, so going to it adds
// no pictures to those counts.
struct ElsewhereScene : platform::Scene {
    void build(platform::Group&) override {}
};

// Read in binary mode, so the bytes arrive unchanged. A file that cannot be opened gives an empty
// string.
std::string fixture(const std::string& name) {
    std::ifstream in(std::string(TEST_FIXTURE_DIR) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The whole-level script's touches, later by the loading scene's second and a little, with a
// pause and its close in the middle of the round.
std::string roundScript(const platform::ContentArea& screen) {
    std::ostringstream out;
    out << testing::wholeLevelTouches(1100);
    const auto& pause = kScoreLine.pauseButton;
    // Positions count from the middle of the screen with y growing downwards, so the top edge is
    // at minus half the height. The button is placed from the right and top edges, which makes its
    // tap depend on the device's screen.
    double px = screen.width / 2 - kScoreLine.pauseRightInset - pause.width / 2;
    double py = -screen.height / 2 + kScoreLine.pauseTopInset + pause.height / 2;
    const auto& close = kPauseScreen.closeButton;
    out << "20000 tap " << px << ' ' << py << '\n'
        << "21000 tap " << close.at.x - close.width / 2 << ' ' << close.at.y + close.height / 2 << '\n';
    return out.str();
}

TEST(KitchenPictures, AWholeRoundDrawsOnlyPicturesMadeBeforeItBegan) {
    // The two devices give the script different screens, and with them other button positions.
    for (const char* device : {"iphone", "android-16x9"}) {
        SCOPED_TRACE(device);
        stallora::testing::TempFolder docs;
        platform::storage::setDocumentsFolder(docs.path());
        platform::storage::setCredentialStore(std::make_unique<platform::storage::MemoryCredentialStore>());
        std::ofstream(docs.path() / game::kStoreFile) << fixture("whole_level_store.json");
        // The globals outlive a Runtime, so they are reset before and after each device to keep
        // one pass from colouring the next.
        game::globals() = game::Globals{};
        game::globals().level = 2;
        // The touches come at fixed times, so the game's draws must be the same on each run for
        // them to fit.
        game::seedGameRandom(7);

        platform::Runtime rt({.device = device});
        rt.scenes.add<PlayLevel>(kPlayLevelScene);
        const app::LoadingTarget& loading = app::kLoadingScenes[0];
        rt.scenes.add(loading.name, [&loading] { return std::make_unique<app::LoadingScene>(loading); });
        for (const char* exit : {"levelselect", "new_levelselect"}) rt.scenes.add<ElsewhereScene>(exit);
        platform::automation::Driver driver(rt);
        std::string error;
        ASSERT_TRUE(driver.loadText(roundScript(rt.content()), "round", error)) << error;
        const platform::TextureCache& cache = rt.renderer().textures();

        rt.scenes.gotoScene(loading.name);
        // Brings the loading scene in without time passing, so that the baseline read next already
        // contains its own entry.
        rt.step(0);
        int madeBefore = cache.stats().madeOnEntry;
        ASSERT_TRUE(rt.advanceUntil([&] { return rt.scenes.currentName() == kPlayLevelScene; }, 2000));
        // Guards against an empty success: with nothing prepared ahead, the zero counts further
        // down would prove little.
        EXPECT_GT(cache.stats().preparedAhead, 30);
        EXPECT_EQ(cache.stats().madeOnEntry, madeBefore);
        bool paused = false;
        for (int frame = 0; rt.clock.now() < 116000; ++frame) {
            ASSERT_TRUE(driver.runDue(error)) << error;
            rt.step(16);
            // Drawing every eighth step, once in 128 ms, still gives about 900 drawings over the
            // round.
            if (frame % 8 == 0) rt.render();
            auto* level = dynamic_cast<PlayLevel*>(rt.scenes.current());
            // Remembers the pause once it has been seen. The cast gives null while another scene
            // is current.
            paused = paused || (level && level->pauseShown());
        }
        EXPECT_TRUE(paused);
        ASSERT_NE(rt.stage().find("gameover"), nullptr);  // the results are on the screen
        EXPECT_EQ(cache.stats().madeWhileDrawing, 0);
        EXPECT_EQ(cache.stats().madeOnEntry, madeBefore);
        rt.scenes.leave();
        game::globals() = game::Globals{};
    }
}

}  // namespace
}  // namespace stallora::cooking

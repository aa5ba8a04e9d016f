// A real "playlevel" scene on a fresh offscreen runtime with recording audio, a temporary
// documents folder holding the chosen purchases, and scripted draws; touches go in at stage
// positions as a finger would make them.
#pragma once

#include <string>

#include "common/level_scene_fixture.h"
#include "game/records.h"
#include "scenes/cooking/play_level.h"

namespace stallora::cooking::testing {

using stallora::testing::EmptyScene;

class PlayLevelTest : public stallora::testing::LevelSceneTest {
protected:
    // Enters the level with these purchases (store keys set true) at this level. The script
    // feeds the random draws: without one the first tick orders a clam at table 0, nothing
    // else orders, and the first cockroach runs on tick 21.
    void enter(std::initializer_list<const char*> owned = {}, int level = 1, std::initializer_list<int> script = {}) {
        enterOn("iphone", owned, level, script);
    }
    void enterOn(const std::string& device, std::initializer_list<const char*> owned, int level,
                 std::initializer_list<int> script) {
        game::Record store = game::newStoreRecord();
        for (const char* key : owned) store[key] = true;
        ASSERT_TRUE(game::saveTable(store, game::kStoreFile));
        game::globals().level = level;
        random->push(script);
        startRuntime(device);
        rt->scenes.add<PlayLevel>("playlevel");
        rt->scenes.gotoScene("playlevel");
        rt->step(0);
        ASSERT_NE(scene(), nullptr);
    }

    PlayLevel* scene() const { return dynamic_cast<PlayLevel*>(rt->scenes.current()); }
    Kitchen& kitchen() const { return *scene()->kitchen(); }
};

}  // namespace stallora::cooking::testing

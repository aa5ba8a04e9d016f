// A real "playlevel" scene on a fresh offscreen runtime with recording audio, a temporary
// documents folder holding the chosen purchases, and scripted draws; touches go in at stage
// positions as a finger would make them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/edition.h"
#include "game/records.h"
#include "game/timer_stash.h"
#include "platform/audio/recording_audio.h"
#include "platform/display/display.h"
#include "platform/runtime.h"
#include "platform/storage/credential_store.h"
#include "platform/storage/documents.h"
#include "game/game_random.h"
#include "game/globals.h"
#include "scenes/cooking/play_level.h"
#include "storage/temp_folder.h"

namespace stallora::cooking::testing {

// Stands for the scenes the level leads to.
struct EmptyScene : platform::Scene {
    void build(platform::Group&) override {}
};

class PlayLevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::storage::setDocumentsFolder(docs.path());
        platform::storage::setCredentialStore(std::make_unique<platform::storage::MemoryCredentialStore>());
        game::setZarvikEdition(false);
        game::globals() = game::Globals{};
        auto scripted = std::make_unique<platform::ScriptedRandom>();
        random = scripted.get();
        game::setGameRandom(std::move(scripted));
    }
    void TearDown() override {
        rt.reset();
        game::seedGameRandom(0);
        game::globals() = game::Globals{};
        game::timerStash().cancelAll();
        game::setZarvikEdition(false);
    }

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
        platform::RuntimeOptions options;
        options.device = device;
        rt = std::make_unique<platform::Runtime>(options);
        rt->scenes.add<PlayLevel>("playlevel");
        rt->scenes.add<EmptyScene>("new_levelselect");
        rt->scenes.add<EmptyScene>("levelselect");
        rt->scenes.gotoScene("playlevel");
        rt->step(0);
        ASSERT_NE(scene(), nullptr);
    }

    PlayLevel* scene() const { return dynamic_cast<PlayLevel*>(rt->scenes.current()); }
    Kitchen& kitchen() const { return *scene()->kitchen(); }
    platform::Node* find(const std::string& name) const { return rt->stage().find(name); }
    std::string text(const std::string& name) const {
        auto* t = dynamic_cast<platform::Text*>(find(name));
        return t ? t->text() : "<none>";
    }
    platform::RecordingAudio& audio() const { return *rt->recordedAudio(); }
    std::vector<std::string> played() const { return audio().played(); }
    bool heard(const std::string& file) const {
        auto files = played();
        return std::find(files.begin(), files.end(), file) != files.end();
    }

    void advance(platform::Millis ms) { rt->advance(ms); }
    // A drag by finger from one stage point to another, with one move on the way.
    void drag(platform::Point from, platform::Point to) {
        rt->touchBegin(from.x, from.y);
        rt->touchMove((from.x + to.x) / 2, (from.y + to.y) / 2);
        rt->touchMove(to.x, to.y);
        rt->touchEnd(to.x, to.y);
    }
    void tap(platform::Point at) { rt->tap(at.x, at.y); }
    // The pause button's centre, at the top right of the content area.
    platform::Point pauseButton() const {
        const auto& p = kScoreLine.pauseButton;
        return {rt->content().width / 2 - kScoreLine.pauseRightInset - p.width / 2,
                -rt->content().height / 2 + kScoreLine.pauseTopInset + p.height / 2};
    }

    ::stallora::testing::TempFolder docs;
    platform::ScriptedRandom* random = nullptr;  // owned by the run
    std::unique_ptr<platform::Runtime> rt;
};

}  // namespace stallora::cooking::testing

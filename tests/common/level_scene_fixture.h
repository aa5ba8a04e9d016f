// A level scene of either kind on a fresh offscreen runtime with recording audio, a temporary
// documents folder and scripted draws; touches go in at stage positions as a finger makes them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/edition.h"
#include "game/game_random.h"
#include "game/globals.h"
#include "game/records.h"
#include "game/timer_stash.h"
#include "platform/audio/recording_audio.h"
#include "platform/display/display.h"
#include "platform/runtime.h"
#include "platform/storage/credential_store.h"
#include "platform/storage/documents.h"
#include "scenes/level/score_line.h"
#include "storage/temp_folder.h"

namespace stallora::testing {

// Stands for the scenes a level leads to.
struct EmptyScene : platform::Scene {
    void build(platform::Group&) override {}
};

class LevelSceneTest : public ::testing::Test {
protected:
    // The edition the level runs in.
    explicit LevelSceneTest(bool zarvik = false) : zarvik_(zarvik) {}

    void SetUp() override {
        platform::storage::setDocumentsFolder(docs.path());
        platform::storage::setCredentialStore(std::make_unique<platform::storage::MemoryCredentialStore>());
        game::setZarvikEdition(zarvik_);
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

    // A fresh runtime on the device, with both level selections standing by.
    void startRuntime(const std::string& device) {
        platform::RuntimeOptions options;
        options.device = device;
        rt = std::make_unique<platform::Runtime>(options);
        rt->scenes.add<EmptyScene>("new_levelselect");
        rt->scenes.add<EmptyScene>("levelselect");
    }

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
        const auto& line = level::kScoreLine;
        const auto& p = line.pauseButton;
        return {rt->content().width / 2 - line.pauseRightInset - p.width / 2,
                -rt->content().height / 2 + line.pauseTopInset + p.height / 2};
    }

    ::stallora::testing::TempFolder docs;
    platform::ScriptedRandom* random = nullptr;  // owned by the run
    std::unique_ptr<platform::Runtime> rt;

private:
    bool zarvik_;
};

}  // namespace stallora::testing

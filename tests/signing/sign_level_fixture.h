// A real "signlevel" scene on a fresh offscreen runtime with recording audio, a temporary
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
#include "scenes/signing/sign_level.h"
#include "storage/temp_folder.h"

namespace stallora::signing::testing {

// Stands for the scenes the level leads to.
struct EmptyScene : platform::Scene {
    void build(platform::Group&) override {}
};

// Places on the table a finger uses.
constexpr platform::Point kPile{170, 90};
constexpr platform::Point kBoard{39, 90};
constexpr platform::Point kBoardBookTap{39, 100};  // below the stamp's reach
constexpr platform::Point kPlate{38, 39};
constexpr platform::Point kComb{-195, 112};
constexpr platform::Point kHairSpot{-90, 55};
constexpr platform::Point kOffTheHair{-90, 110};
constexpr platform::Point kTables[] = {{-135, -51}, {10, -2}, {162, -53}};

class SignLevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::storage::setDocumentsFolder(docs.path());
        platform::storage::setCredentialStore(std::make_unique<platform::storage::MemoryCredentialStore>());
        game::setZarvikEdition(true);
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

    // Enters the level. The script feeds the draws: its first value sets the first cockroach
    // (on tick 20 + it; without a script tick 21); after it, without more, the first tick asks a
    // book at table 0 and nothing else asks.
    void enter(std::initializer_list<int> script = {}, const std::string& device = "iphone") {
        random->push(script);
        platform::RuntimeOptions options;
        options.device = device;
        rt = std::make_unique<platform::Runtime>(options);
        rt->scenes.add<SignLevel>(kSignLevelScene);
        rt->scenes.add<EmptyScene>("levelselect");
        rt->scenes.gotoScene(kSignLevelScene);
        rt->step(0);
        ASSERT_NE(scene(), nullptr);
    }

    SignLevel* scene() const { return dynamic_cast<SignLevel*>(rt->scenes.current()); }
    SigningLevel& signing() const { return *scene()->signing(); }
    platform::Node* find(const std::string& name) const { return rt->stage().find(name); }
    platform::Sprite* sprite(const std::string& name) const { return dynamic_cast<platform::Sprite*>(find(name)); }
    std::string text(const std::string& name) const {
        auto* t = dynamic_cast<platform::Text*>(find(name));
        return t ? t->text() : "<none>";
    }
    std::vector<std::string> played() const { return rt->recordedAudio()->played(); }
    bool heard(const std::string& file) const {
        auto files = played();
        return std::find(files.begin(), files.end(), file) != files.end();
    }

    void advance(platform::Millis ms) { rt->advance(ms); }
    void drag(platform::Point from, platform::Point to) {
        rt->touchBegin(from.x, from.y);
        rt->touchMove((from.x + to.x) / 2, (from.y + to.y) / 2);
        rt->touchMove(to.x, to.y);
        rt->touchEnd(to.x, to.y);
    }
    void tap(platform::Point at) { rt->tap(at.x, at.y); }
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
};

}  // namespace stallora::signing::testing

#include "scenes/cooking/play_level.h"

#include "game/edition.h"
#include "game/records.h"
#include "game/timer_stash.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "game/game_random.h"
#include "game/globals.h"
#include "game/scene_flow.h"
#include "scenes/cooking/kitchen_pictures.h"
#include "scenes/cooking/tools.h"
#include "scenes/level/scoreboard.h"

namespace stallora::cooking {

void PlayLevel::setUp() {
    game::loadSettings();
    store_ = game::loadStore();
    game::Record language = game::loadLanguage();
    texts_ = scoreLineTexts(game::recordText(language, "lang"));
    if (texts_.helveticaFonts) {
        game::useChineseFonts();
    }
}

std::vector<platform::PictureNeed> PlayLevel::pictures() {
    return kitchenPictures(levelOrDefault(game::globals().level), Owned::fromRecord(game::loadStore()),
                           platform::runtime().content());
}

void PlayLevel::build(platform::Group& view) {
    auto& rt = platform::runtime();
    group_ = &view;
    owner_ = platform::currentOwner();
    kitchen_ = std::make_unique<Kitchen>(KitchenServices{rt.timers, game::gameRandom(), game::timerStash()},
                                         game::globals().level, Owned::fromRecord(store_));
    // A level number the kitchen does not know plays as level 1, and the global follows.
    game::globals().level = kitchen_->level();
    view_ = std::make_unique<KitchenView>(
        view, *kitchen_,
        KitchenViewSetup{texts_, game::globals().numberFontName, game::globals().textFontName, [this] { onPauseTouch(); }});
    view_->drawUI();
    kitchen_->setListener([this](const Event& e) {
        if (view_) view_->play(e);
        if (e.type == EventType::LevelEnded) endOfLevel();
    });
    kitchen_->begin();
    rt.audio().playStream(std::string(kBackgroundLoop), {.channel = 1, .loops = -1});
}

void PlayLevel::onPauseTouch() {
    if (!kitchen_ || kitchen_->paused() || kitchen_->ended()) return;
    auto& rt = platform::runtime();
    rt.audio().play(std::string(kTapSound));
    kitchen_->pause();
    pause_ = std::make_unique<level::PauseScreen>(*group_, owner_,
                                           level::PauseActions{[this] { closePause(); }, [this] { exitLevel(); }});
}

void PlayLevel::closePause() {
    if (pause_) pause_->remove();
    if (kitchen_) kitchen_->resume();
}

void PlayLevel::exitLevel() {
    auto& rt = platform::runtime();
    // Every timer of the level and of the registry stops; nothing of the round is saved.
    if (kitchen_) kitchen_->clean();
    if (view_) view_->stopCockroach();
    rt.audio().play(std::string(kTapSound));
    if (pause_) pause_->remove();
    rt.scenes.gotoScene(levelSelection());
}

void PlayLevel::endOfLevel() {
    // The end comes from the kitchen's own tick; what the results start belongs to the scene.
    platform::OwnerScope scope(owner_);
    auto& rt = platform::runtime();
    rt.input.setFocus({});
    if (view_) view_->detachDragHandlers();
    game::globals().score = kitchen_->finalScore();
    level::ScoreboardContext& context = results_;
    context = {};
    context.view = group_;
    context.kind = level::LevelKind::Cooking;
    context.score = kitchen_->finalScore();
    context.store = store_;
    context.background = view_ ? view_->background() : nullptr;
    context.restart = [this] { restart(); };
    context.exitScene = levelSelection();
    level::scoreboard(context);
}

void PlayLevel::restart() {
    // The same scene, the same business time: the kitchen is drawn again and a new round starts.
    platform::OwnerScope scope(owner_);
    if (!view_ || !kitchen_) return;
    view_->removeUI();
    view_->drawUI();
    kitchen_->begin();
}

void PlayLevel::clean() {
    auto& rt = platform::runtime();
    platform::consoleLine("exitScene");
    if (pause_) pause_->remove();
    if (view_) view_->cleanUp();
    if (kitchen_) kitchen_->clean();
    rt.audio().stop(1);
    platform::consoleLine("destroyScene");
    rt.audio().stop();
    for (std::string_view sound : kLevelSounds) rt.audio().release(std::string(sound));
    if (view_) view_->removeUI();
    view_.reset();
    kitchen_.reset();
    pause_.reset();
}

std::string PlayLevel::levelSelection() { return game::levelSelectScene(); }

}  // namespace stallora::cooking

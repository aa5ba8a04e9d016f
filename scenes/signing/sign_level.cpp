#include "scenes/signing/sign_level.h"

#include "game/game_random.h"
#include "game/globals.h"
#include "game/records.h"
#include "game/timer_stash.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "scenes/level/sounds.h"

namespace stallora::signing {

void SignLevel::setUp() {
    game::globals().level = kSigningLevelNumber;
    store_ = game::loadStore();
    texts_ = level::scoreLineTexts(game::recordText(game::loadLanguage(), "lang"));
    if (texts_.helveticaFonts) game::useChineseFonts();
}

void SignLevel::build(platform::Group& view) {
    auto& rt = platform::runtime();
    group_ = &view;
    owner_ = platform::currentOwner();
    game::globals().isPausing = false;
    level_ = std::make_unique<SigningLevel>(SigningServices{rt.timers, game::gameRandom(), game::timerStash()});
    view_ = std::make_unique<SigningView>(
        view, *level_,
        level::LevelViewSetup{texts_, game::globals().numberFontName, game::globals().textFontName, [this] { onPauseTouch(); }});
    view_->drawUI();
    level_->setListener([this](const Event& e) {
        if (view_) view_->play(e);
        if (e.type == EventType::LevelEnded) endOfLevel();
    });
    level_->begin();
    rt.audio().playStream(std::string(level::kBackgroundLoop), {.channel = 1, .loops = -1});
}

void SignLevel::onPauseTouch() {
    // A press while the pause screen is up does nothing.
    if (game::globals().isPausing || !level_ || level_->ended()) return;
    platform::runtime().audio().play(level::kTapSound);
    level_->pause();
    game::globals().isPausing = true;
    pause_ = std::make_unique<level::PauseScreen>(*group_, owner_,
                                                  level::PauseActions{[this] { closePause(); }, [this] { exitLevel(); }});
}

void SignLevel::closePause() {
    if (pause_) pause_->remove();
    if (level_) level_->resume();
    game::globals().isPausing = false;
}

void SignLevel::exitLevel() {
    auto& rt = platform::runtime();
    // Every timer of the level and of the registry stops; nothing of the round is saved.
    if (level_) level_->clean();
    if (view_) view_->stopCockroach();
    rt.audio().play(level::kTapSound);
    if (pause_) pause_->remove();
    game::globals().isPausing = false;
    rt.scenes.gotoScene(kSigningLevelSelection);
}

void SignLevel::endOfLevel() {
    // The end comes from the level's own tick; what the results start belongs to the scene.
    platform::OwnerScope scope(owner_);
    platform::runtime().input.setFocus({});
    if (view_) view_->detachDragHandlers();
    game::globals().score = level_->finalScore();
    level::ScoreboardContext& context = results_;
    context = {};
    context.view = group_;
    context.kind = level::LevelKind::Signing;
    context.score = level_->finalScore();
    context.store = store_;
    context.background = view_ ? view_->background() : nullptr;
    context.restart = [this] { restart(); };
    context.exitScene = kSigningLevelSelection;
    level::scoreboard(context);
}

void SignLevel::restart() {
    // The same scene: the table is drawn again and a new round starts.
    platform::OwnerScope scope(owner_);
    if (!view_ || !level_) return;
    view_->removeUI();
    view_->drawUI();
    level_->begin();
}

void SignLevel::clean() {
    auto& rt = platform::runtime();
    platform::consoleLine("exitScene");
    if (pause_) pause_->remove();
    game::globals().isPausing = false;
    if (view_) view_->cleanUp();
    if (level_) level_->clean();
    rt.audio().stop(1);
    platform::consoleLine("destroyScene");
    rt.audio().stop();
    for (std::string_view sound : kLevelSounds) rt.audio().release(std::string(sound));
    if (view_) view_->removeUI();
    view_.reset();
    level_.reset();
    pause_.reset();
}

}  // namespace stallora::signing

// What both kinds of level do as scenes around their own rules and view: the round started with
// its music, the pause screen (a press while it is up does nothing; `isPausing` tells), its exit
// to the level selection, the end into the results step, Restart in place, and the clean-up.
// The scene's set-up and build make the model and the view, then call `startRound`.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "game/globals.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/scene_manager.h"
#include "scenes/level/pause_screen.h"
#include "scenes/level/score_line.h"
#include "scenes/level/scoreboard.h"
#include "scenes/level/sounds.h"

namespace stallora::level {

// What tells the two scenes apart.
struct LevelSceneKind {
    LevelKind kind;
    std::span<const std::string_view> sounds;  // loaded by the level, released on leaving
};

// `Model` offers begin, clean, pause, resume, ended, finalScore and setListener; `View` offers
// drawUI, removeUI, play, detachDragHandlers, stopCockroach, cleanUp and background.
template <class Model, class View>
class LevelScene : public platform::Scene {
public:
    void clean() override {
        auto& rt = platform::runtime();
        platform::consoleLine("exitScene");
        closePauseScreen();
        if (view_) view_->cleanUp();
        if (model_) model_->clean();
        rt.audio().stop(1);
        platform::consoleLine("destroyScene");
        rt.audio().stop();
        for (std::string_view sound : kind_.sounds) rt.audio().release(std::string(sound));
        if (view_) view_->removeUI();
        view_.reset();
        model_.reset();
        pause_.reset();
    }

    bool pauseShown() const { return pause_ && pause_->shown(); }
    // What the level handed to the results step when it ended.
    const ScoreboardContext& resultsContext() const { return results_; }

protected:
    explicit LevelScene(LevelSceneKind kind) : kind_(kind) {}

    // Where the exits lead: the pause screen's and the results'.
    virtual std::string levelSelection() const = 0;

    // The view's setup: the score line's texts, the run's fonts, the pause button.
    LevelViewSetup viewSetup() {
        return {texts_, game::globals().numberFontName, game::globals().textFontName, [this] { openPause(true); }};
    }
    // The build's last step, once `model_` and `view_` are made: the table drawn, the model's
    // reports shown, the round and the street's music started.
    void startRound(platform::Group& view) {
        group_ = &view;
        owner_ = platform::currentOwner();
        game::globals().isPausing = false;
        view_->drawUI();
        model_->setListener([this](const auto& e) {
            if (view_) view_->play(e);
            if (e.type == std::remove_cvref_t<decltype(e.type)>::LevelEnded) endOfLevel();
        });
        model_->begin();
        // A window that loses the focus pauses the level, as a phone does when a call comes in.
        pauseOnFocusLoss([this] { openPause(false); });
        platform::runtime().audio().playStream(std::string(kBackgroundLoop), {.channel = 1, .loops = -1});
    }

    nlohmann::json store_;  // the purchases record as the level loaded it
    ScoreLineTexts texts_{};
    std::unique_ptr<Model> model_;
    std::unique_ptr<View> view_;

private:
    // The pause screen, after the pause button (with its tap) or when the window lost the focus.
    void openPause(bool tapped) {
        if (game::globals().isPausing || !model_ || model_->ended()) return;
        if (tapped) platform::runtime().audio().play(kTapSound);
        model_->pause();
        game::globals().isPausing = true;
        pause_ = std::make_unique<PauseScreen>(*group_, owner_, PauseActions{[this] { closePause(); }, [this] { exitLevel(); }});
    }
    void closePause() {
        closePauseScreen();
        if (model_) model_->resume();
    }
    void closePauseScreen() {
        if (pause_) pause_->remove();
        game::globals().isPausing = false;
    }
    void exitLevel() {
        auto& rt = platform::runtime();
        // Every timer of the level and of the registry stops; nothing of the round is saved.
        if (model_) model_->clean();
        if (view_) view_->stopCockroach();
        rt.audio().play(kTapSound);
        closePauseScreen();
        rt.scenes.gotoScene(levelSelection());
    }
    void endOfLevel() {
        // The end comes from the level's own tick; what the results start belongs to the scene.
        platform::OwnerScope scope(owner_);
        platform::runtime().input.setFocus({});
        if (view_) view_->detachDragHandlers();
        game::globals().score = model_->finalScore();
        ScoreboardContext& context = results_;
        context = {};
        context.view = group_;
        context.kind = kind_.kind;
        context.score = model_->finalScore();
        context.store = store_;
        context.background = view_ ? view_->background() : nullptr;
        context.restart = [this] { restart(); };
        context.exitScene = levelSelection();
        scoreboard(context);
    }
    void restart() {
        // The same scene, the same business time: the level is drawn again and a new round starts.
        platform::OwnerScope scope(owner_);
        if (!view_ || !model_) return;
        view_->removeUI();
        view_->drawUI();
        model_->begin();
    }

    LevelSceneKind kind_;
    platform::Group* group_ = nullptr;
    platform::OwnerId owner_ = platform::kNoOwner;
    std::unique_ptr<PauseScreen> pause_;
    ScoreboardContext results_;
};

}  // namespace stallora::level

// The scene "signlevel": one round at Rilva's book signing, with its pause screen, and at its end
// the results step laid over it.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/scene_manager.h"
#include "scenes/level/pause_screen.h"
#include "scenes/level/scoreboard.h"
#include "scenes/signing/signing_level.h"
#include "scenes/signing/signing_view.h"

namespace stallora::signing {

inline constexpr const char* kSignLevelScene = "signlevel";
// The signing level is level 6, whatever the global held before.
inline constexpr int kSigningLevelNumber = 6;
// Its exits lead to the one level selection that offers it.
inline constexpr const char* kSigningLevelSelection = "levelselect";

class SignLevel : public platform::Scene {
public:
    void setUp() override;
    void build(platform::Group& view) override;
    void clean() override;

    // For tests and the driver: the running level and its view.
    SigningLevel* signing() const { return level_.get(); }
    SigningView* signingView() const { return view_.get(); }
    bool pauseShown() const { return pause_ && pause_->shown(); }
    // What the level handed to the results step when it ended.
    const level::ScoreboardContext& resultsContext() const { return results_; }

private:
    void onPauseTouch();
    void closePause();
    void exitLevel();
    void endOfLevel();
    void restart();

    nlohmann::json store_;
    level::ScoreLineTexts texts_{};
    platform::Group* group_ = nullptr;
    platform::OwnerId owner_ = platform::kNoOwner;
    std::unique_ptr<SigningLevel> level_;
    std::unique_ptr<SigningView> view_;
    std::unique_ptr<level::PauseScreen> pause_;
    level::ScoreboardContext results_;
};

}  // namespace stallora::signing

// The scene "playlevel": one round at the street stall, with its pause screen, and at its end
// the results step laid over it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene_manager.h"
#include "scenes/cooking/kitchen.h"
#include "scenes/cooking/kitchen_view.h"
#include "scenes/level/pause_screen.h"
#include "scenes/level/scoreboard.h"

namespace stallora::cooking {

inline constexpr const char* kPlayLevelScene = "playlevel";

class PlayLevel : public platform::Scene {
public:
    void setUp() override;
    void build(platform::Group& view) override;
    void clean() override;
    // Every picture the round may show, for the level and tools as the records have them now.
    static std::vector<platform::PictureNeed> pictures();

    // For tests and the driver: the running kitchen and its view.
    Kitchen* kitchen() const { return kitchen_.get(); }
    KitchenView* kitchenView() const { return view_.get(); }
    bool pauseShown() const { return pause_ && pause_->shown(); }
    // What the level handed to the results step when it ended.
    const level::ScoreboardContext& resultsContext() const { return results_; }

    // The level selection of the edition, where the exits lead.
    static std::string levelSelection();

private:
    void onPauseTouch();
    void closePause();
    void exitLevel();
    void endOfLevel();
    void restart();

    nlohmann::json store_;
    ScoreLineTexts texts_{};
    platform::Group* group_ = nullptr;
    platform::OwnerId owner_ = platform::kNoOwner;
    std::unique_ptr<Kitchen> kitchen_;
    std::unique_ptr<KitchenView> view_;
    std::unique_ptr<level::PauseScreen> pause_;
    level::ScoreboardContext results_;
};

}  // namespace stallora::cooking

// The scene "leaderboard": the player's own high score and the shared leaderboard fetched once
// per visit, in a 400 × 220 list of 48-high rows. Its close button goes straight back to
// "mainmenu".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/controls/scroll_list.h"
#include "platform/scene_manager.h"
#include "scenes/account/account_services.h"

namespace stallora::account {

struct BoardRows;

class LeaderboardScene : public platform::Scene {
public:
    explicit LeaderboardScene(AccountServices services = {}) : services_(std::move(services)) {}
    void setUp() override;
    void build(platform::Group& view) override;
    void clean() override;

private:
    // The title and the own high score; gives the bottom of the lower one.
    double buildHeading(platform::Group& view);

    AccountServices services_;
    bool banner_ = false;
    long long highScore_ = 0;
    std::string lang_;
    std::shared_ptr<BoardRows> rows_;
    platform::Handle<platform::Group> view_;
};

inline constexpr const char* kLeaderboardScene = "leaderboard";

}  // namespace stallora::account

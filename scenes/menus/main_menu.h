// The main menu ("mainmenu"): Rilva dancing in the street, food falling under the phone's tilt,
// the totals, and the buttons to the level selection, shop, leaderboard, language and account
// screens, the sound button and the two logos that open their web pages.
#pragma once

#include <string>

#include "game/records.h"
#include "platform/display/node.h"
#include "platform/input/tilt.h"
#include "platform/physics/physics_world.h"
#include "platform/scene_manager.h"
#include "platform/timers.h"
#include "scenes/menus/falling_food.h"
#include "scenes/menus/menu_texts.h"
#include "scenes/menus/rilva_dance.h"

namespace stallora::menus {

inline constexpr const char* kMenuBackground = "images/background.png";
inline constexpr const char* kWallPicture = "images/btn_select.png";
inline constexpr const char* kDeveloperLink = "images/kestrane.png";
inline constexpr const char* kPartnerLink = "images/orlenby_s_logo.png";

class MainMenu : public platform::Scene {
public:
    MainMenu();
    // Reads the records (and fixes the language record), starts the world and the tilt rate,
    // reads Rilva's skeleton, shows the banner ad.
    void setUp() override;
    void build(platform::Group& view) override;
    // Removes the scene's group, stops and releases the music (a start still pending is dropped).
    void clean() override;

    // For tests.
    const platform::physics::PhysicsWorld& world() const { return world_; }
    const FallingFood& food() const { return food_; }
    const RilvaDance& dance() const { return dance_; }

private:
    void buildButtons(platform::Group& view);
    void buildLogos(platform::Group& view);
    void buildWalls(platform::Group& view);
    void buildTotals(platform::Group& view);
    void showNoticeOnce();
    // Stops the drops, removes the food, unregisters the dance and the tilt, then changes scene;
    // `clearDisplay` removes the whole menu at once first (the play button).
    void leave(const std::string& scene, bool clearDisplay);
    void openLink(const std::string& url);

    std::string lang_;
    MenuTexts texts_;
    long long totalScore_ = 0, credits_ = 0;
    game::Record notice_;
    platform::physics::PhysicsWorld world_;
    RilvaDance dance_;
    FallingFood food_{world_};
    platform::Handle<platform::Group> view_;
    platform::ListenerId tiltListener_ = platform::kNoListener;
    platform::TimerId musicTimer_ = platform::kNoTimer;
    bool leaving_ = false;
};

}  // namespace stallora::menus

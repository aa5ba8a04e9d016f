// The scene "playlevel": one round at the street stall, with its pause screen, and at its end
// the results step laid over it.
#pragma once

#include <string>
#include <vector>

#include "scenes/cooking/kitchen.h"
#include "scenes/cooking/kitchen_view.h"
#include "scenes/level/level_scene.h"

namespace stallora::cooking {

inline constexpr const char* kPlayLevelScene = "playlevel";

class PlayLevel : public level::LevelScene<Kitchen, KitchenView> {
public:
    PlayLevel();
    void setUp() override;
    void build(platform::Group& view) override;
    // Every picture the round may show, for the level and tools as the records have them now.
    static std::vector<platform::PictureNeed> pictures();

    // For tests and the driver: the running kitchen and its view.
    Kitchen* kitchen() const { return model_.get(); }
    KitchenView* kitchenView() const { return view_.get(); }

    // The level selection of the edition, where the exits lead ("new_levelselect", or
    // "levelselect" in the Zarvik edition).
    std::string levelSelection() const override;
};

}  // namespace stallora::cooking

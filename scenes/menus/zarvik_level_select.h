// The Zarvik edition's level selection, "levelselect": levels 1, 2, 3 and the signing level on
// one page, drawn in the background. Level 2 waits for a total score above 5000; level 3 is
// bought for 4000 credits (the store record saved, then the settings, then the quiet sync in its
// Zarvik variant); the signing level leads to its own tutorial page. No page record, no banner,
// no store: with too few credits a touch on level 3 does nothing.
#pragma once

#include <array>
#include <memory>

#include "platform/controls/button.h"
#include "platform/display/display.h"
#include "platform/scene_manager.h"
#include "scenes/menus/level_select_table.h"
#include "scenes/menus/level_unlocks.h"
#include "scenes/menus/zarvik_level_select_table.h"

namespace stallora::menus {

class ZarvikLevelSelect : public platform::Scene {
public:
    void setUp() override;
    void build(platform::Group& view) override;
    void clean() override;

private:
    void relabel(std::size_t index);
    void touchLevel(std::size_t index);

    std::shared_ptr<cloud::SyncRecords> records_;
    std::string lang_;
    const LevelSelectTexts* texts_ = nullptr;
    std::unique_ptr<LevelUnlocks> unlocks_;
    platform::Handle<platform::Group> view_;
    platform::Handle<platform::Text> creditsLine_;
    std::array<platform::Handle<platform::controls::Button>, kZarvikLevels.size()> buttons_;
};

}  // namespace stallora::menus

// The standard edition's level selection, "new_levelselect": the cooking levels three at a time
// on four pages, each with its picture, its business time and score factor, and a slot button
// that plays it, names its price or says what it waits for. Locked levels are bought with
// credits here (the store record saved, then the settings, then the quiet sync); without the
// credits the credit-pack picker opens where the store is open.
#pragma once

#include <array>
#include <memory>

#include "platform/controls/button.h"
#include "platform/display/display.h"
#include "platform/scene_manager.h"
#include "scenes/menus/level_select_table.h"
#include "scenes/menus/level_unlocks.h"
#include "scenes/shop/store_seller.h"

namespace stallora::menus {

class LevelSelect : public platform::Scene {
public:
    void setUp() override;
    void build(platform::Group& view) override;
    void clean() override;

    // The page showing, from 1.
    int page() const { return page_; }

private:
    void fillPage();
    void nextPage();
    void touchLevel(std::size_t slot);

    std::shared_ptr<cloud::SyncRecords> records_;
    std::string lang_;
    const LevelSelectTexts* texts_ = nullptr;
    int page_ = 1;
    LevelPages pages_{kStandardLevels, kSlotsPerPage};
    std::unique_ptr<LevelUnlocks> unlocks_;
    std::shared_ptr<shop::StoreSeller> seller_;
    platform::Handle<platform::Group> view_;
    platform::Handle<platform::Text> creditsLine_;
    std::array<platform::Handle<platform::controls::Button>, kSlotsPerPage> slots_;
    std::array<platform::Handle<platform::Text>, kSlotsPerPage> infos_;
    std::array<platform::Handle<platform::controls::Button>, kSlotsPerPage> pictures_;
};

}  // namespace stallora::menus

// The shop, "new_shop": the 27 goods in one scrolling list drawn row by row as they come into
// view, each bought once with credits after a confirmation; the credit packs where the store is
// open; and, outside the Zarvik edition, the limited-time discounts fetched on every visit.
#pragma once

#include <memory>
#include <string>

#include "cloud/cloud_event.h"
#include "platform/controls/button.h"
#include "platform/controls/scroll_list.h"
#include "platform/display/display.h"
#include "platform/scene_manager.h"
#include "scenes/shop/shop_rules.h"
#include "scenes/shop/shop_texts.h"
#include "scenes/shop/store_seller.h"

namespace stallora::shop {

class ShopScene : public platform::Scene {
public:
    void setUp() override;
    void build(platform::Group& view) override;
    void clean() override;

    // For tests: the rules of this visit (credits, owned goods, discounts).
    const ShopRules& rules() const { return *rules_; }

private:
    void buildList();
    void rebuildListLater();
    void renderRow(const platform::controls::RowView& row);
    void touchRow(std::size_t row);
    void purchase(std::size_t row);
    void rewriteCreditsLine();
    void fetchDiscounts();
    void onDiscountEvent(const cloud::CloudEvent& event);
    platform::TextStyle style(double size) const;

    std::shared_ptr<cloud::SyncRecords> records_;
    std::string lang_;
    const ShopTexts* texts_ = nullptr;
    std::unique_ptr<ShopRules> rules_;
    std::shared_ptr<StoreSeller> seller_;
    // The discount listener outlives the screen in the cloud client; it holds this only weakly.
    std::shared_ptr<ShopScene*> alive_;
    platform::OwnerId owner_ = platform::kNoOwner;
    platform::Handle<platform::Group> view_;
    platform::Handle<platform::Text> creditsLine_;
    platform::Handle<platform::controls::Button> buyCredits_;
    platform::Handle<platform::controls::ScrollList> list_;
};

}  // namespace stallora::shop

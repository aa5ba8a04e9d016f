// Selling credit packs from a screen: the store set-up, the credit-pack picker, the purchase
// start `checkStoreIsAvailable`, the transaction listener `transactionCallback` and the thank-you
// alert `onPurchase`. The level selection and the shop each make one while they are built; the
// store reports to the seller of the screen built last, also after that screen has been left
// (it holds only the screen's records and weak handles to its credits line).
#pragma once

#include <memory>
#include <string>

#include "cloud/profile_sync.h"
#include "platform/display/display.h"
#include "platform/services/store.h"
#include "scenes/shop/credit_packs.h"

namespace stallora::shop {

// What a selling screen gives: its records (the credits are the settings' `point`), its
// language, and its credits line with the word that starts it.
struct SellingScreen {
    std::shared_ptr<cloud::SyncRecords> records;
    std::string lang;
    std::string creditsWord;
    platform::Handle<platform::Text> creditsLine;
    // The shop's buy-credits button, kept just right of the credits line.
    platform::Handle<platform::Node> besideCreditsLine;
};

// The credits line's text: "Credits: 3000", "金 幣: 3000".
std::string creditsLineText(const std::string& creditsWord, long long credits);
// The line itself on a selling screen: "creditsLine", its left edge at x.
platform::Handle<platform::Text> newCreditsLine(platform::Group& view, const std::string& creditsWord, long long credits,
                                                platform::TextStyle style, double x, double y);
// Puts `node` just right of the line, on its height.
void placeBesideCreditsLine(const platform::Text& line, platform::Node& node);

inline constexpr platform::Millis kSetupStoreDelayMs = 500;
inline constexpr platform::Millis kThanksDelayMs = 50;

class StoreSeller : public std::enable_shared_from_this<StoreSeller> {
public:
    explicit StoreSeller(SellingScreen screen);

    // Initialises the store for the phone's kind ("apple" on Apple's store, "google" otherwise)
    // with this seller's transaction listener; loads the products 500 ms later (that timer
    // belongs to the screen being built).
    void setUpStore();
    // Opens the credit-pack picker in front of `parent` (the screen's view).
    void openPicker(platform::Group& parent);
    // Starts buying a product: the "not available" alert when the store cannot sell, the test
    // product instead of the pack while `debug_store` is on.
    void checkStoreIsAvailable(const std::string& productIdentifier);
    void transactionCallback(const platform::services::StoreTransaction& transaction);
    // The thank-you alert.
    void onPurchase();

    const SellingScreen& screen() const { return screen_; }
    const StoreTexts& texts() const { return texts_; }

private:
    void rewriteCreditsLine();

    SellingScreen screen_;
    StoreTexts texts_;
};

}  // namespace stallora::shop

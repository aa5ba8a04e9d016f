// The shop's rules apart from its drawing: what touching a row comes to, in the order the shop
// checks it (a dish's base dish, the previous wok or spatula, owned, the credits), the price a
// row charges with the discounts of the visit, and buying (credits taken, key set; saving is the
// caller's affair).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "cloud/profile_sync.h"
#include "scenes/shop/discounts.h"
#include "scenes/shop/shop_catalogue.h"
#include "scenes/shop/shop_texts.h"

namespace stallora::shop {

enum class RowTouch {
    NoodleFirst,           // a fried-noodle dish before fried noodles
    RiceFirst,             // a fried-rice dish before fried rice
    PreviousWokFirst,      // a wok before the one above it
    PreviousSpatulaFirst,  // a spatula before the one above it
    Owned,                 // nothing happens
    ShortOfCredits,        // the credit-pack picker, where the store is open
    Confirm,               // the confirmation, then buy()
};

class ShopRules {
public:
    explicit ShopRules(std::shared_ptr<cloud::SyncRecords> records) : records_(std::move(records)) {}

    // The discounts of this visit (replacing any earlier list).
    void setDiscounts(DiscountList list) { discounts_ = std::move(list); }
    const std::optional<DiscountList>& discounts() const { return discounts_; }

    bool owned(std::size_t row) const;
    // The price the row charges now, and its sale when one applies.
    double price(std::size_t row) const;
    std::optional<Sale> sale(std::size_t row, const std::string& lang) const;

    RowTouch touch(std::size_t row) const;
    // Takes the price from the credits (a sale price with a fraction rounds up: credits are whole)
    // and sets the good's key.
    void buy(std::size_t row);
    // The whole credits a purchase of the row takes.
    long long charge(std::size_t row) const;

    long long credits() const;
    const std::shared_ptr<cloud::SyncRecords>& records() const { return records_; }

private:
    std::shared_ptr<cloud::SyncRecords> records_;
    std::optional<DiscountList> discounts_;
};

// The alert text a refused touch shows (empty for the touches that show none).
std::string refusalText(RowTouch touch, std::size_t row, const ShopTexts& texts, const std::string& lang);
// "Are you sure? 4000cr".
std::string confirmationText(const ShopTexts& texts, double price);

}  // namespace stallora::shop

/*
 * Judges and carries out purchases on the shared sync records: credits are read from `settings`
 * under "point", ownership from `store` under the good's key. Discounts feed sale(), which feeds
 * price(), and both the credit check and charge() build on that one price. Call touch() first and
 * buy() only on Confirm, since buy() tests nothing itself.
 */
#include "scenes/shop/shop_rules.h"

#include <cmath>

#include "game/records.h"

namespace stallora::shop {

long long ShopRules::credits() const { return game::recordInt(records_->settings, "point"); }

bool ShopRules::owned(std::size_t row) const { return game::recordBool(records_->store, kCatalogue.at(row).id); }

std::optional<Sale> ShopRules::sale(std::size_t row, const std::string& lang) const {
    if (!discounts_) return std::nullopt;
    const CatalogueRow& good = kCatalogue.at(row);
    return rowSale(*discounts_, good.id, good.oprice, lang);
}

double ShopRules::price(std::size_t row) const {
    // The language affects only the sale's text, so any code gives the same price.
    auto s = sale(row, "en");
    return s ? s->price : double(kCatalogue.at(row).oprice);
}

long long ShopRules::charge(std::size_t row) const { return static_cast<long long>(std::ceil(price(row))); }

RowTouch ShopRules::touch(std::size_t row) const {
    const CatalogueRow& good = kCatalogue.at(row);
    bool needsMissing = *good.needs && !game::recordBool(records_->store, good.needs);
    if (needsMissing) {
        if (good.kind == GoodKind::Dish) return std::string(good.needs) == "noodle" ? RowTouch::NoodleFirst : RowTouch::RiceFirst;
        if (good.kind == GoodKind::Wok) return RowTouch::PreviousWokFirst;
        if (good.kind == GoodKind::Spatula) return RowTouch::PreviousSpatulaFirst;
    }
    if (owned(row)) return RowTouch::Owned;
    // Credits are whole, so covering a price of 682.5 means having at least 683, which is just
    // what charge() takes; a purchase after Confirm cannot leave a negative balance.
    if (double(credits()) < price(row)) return RowTouch::ShortOfCredits;
    return RowTouch::Confirm;
}

void ShopRules::buy(std::size_t row) {
    records_->settings["point"] = credits() - charge(row);
    records_->store[kCatalogue.at(row).id] = true;
}

std::string refusalText(RowTouch touch, std::size_t row, const ShopTexts& texts, const std::string& lang) {
    // Takes the row above as the missing good, which holds while the catalogue lists each chain in
    // order; row 0 has nothing above it.
    auto above = [&] { return row > 0 ? std::string(nameIn(kCatalogue[row - 1], lang)) : std::string(); };
    switch (touch) {
        case RowTouch::NoodleFirst: return texts.noodleFirst;
        case RowTouch::RiceFirst: return texts.riceFirst;
        case RowTouch::PreviousWokFirst: return texts.previousWokFirst + ": " + above();
        case RowTouch::PreviousSpatulaFirst: return texts.previousSpatulaFirst + ": " + above();
        default: return "";
    }
}

std::string confirmationText(const ShopTexts& texts, double price) {
    return texts.confirm + " " + creditsText(price) + "cr";
}

}  // namespace stallora::shop

// The purchase-store product list chosen at start-up, and the two global operations that load it:
// `setupStore` and its listener `productCallback`.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/services/store.h"

namespace stallora::game {

// A credit pack as the store sells it.
struct PackProduct {
    const char* id;
    long long credits;
    const char* price;  // the stand-in's price
};
// The eight credit packs in ascending order of credits.
inline constexpr std::array<PackProduct, 8> kPackProducts{{
    {"com.kestranehk.rilva.stallora.credit8000", 8000, "USD 3.99"},
    {"com.kestranehk.rilva.stallora.credit15000", 15000, "USD 5.99"},
    {"com.kestranehk.rilva.stallora.credit30000", 30000, "USD 9.99"},
    {"com.kestranehk.rilva.stallora.credit80000", 80000, "USD 25.99"},
    {"com.kestranehk.rilva.stallora.credit180000", 180000, "USD 49.99"},
    {"com.kestranehk.rilva.stallora.credit300000", 300000, "USD 79.90"},
    {"com.kestranehk.rilva.stallora.credit500000", 500000, "USD 109.99"},
    {"com.kestranehk.rilva.stallora.credit1000000", 1000000, "USD 189.99"},
}};
// Google's test product that always sells.
inline constexpr const char* kTestProduct = "android.test.purchased";

// The eight credit packs in ascending order of credits, for the Apple store; the same followed by
// Google's three test identifiers for the Google store; nothing for any other.
std::vector<std::string> productListFor(const std::string& platformStore);

// The list chosen at start-up (empty until then, and on a phone without a store).
const std::vector<std::string>& productList();
void chooseProductList(const std::string& platformStore);

// Lists the valid products (title, description, price, identifier, one line each) and the
// invalid identifiers on the console.
void productCallback(const platform::services::ProductsEvent& event);

// When the store is active and can load products, asks it to load the product list with
// productCallback as listener; otherwise does nothing.
void setupStore();

// What the desktop store stand-in sells: the eight packs and Google's test products.
std::vector<platform::services::StoreProduct> desktopCatalogue();

}  // namespace stallora::game

// The purchase-store product list chosen at start-up, and the two global operations that load it:
// `setupStore` and its listener `productCallback`.
#pragma once

#include <string>
#include <vector>

#include "platform/services/store.h"

namespace stallora::game {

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

/*
 * Builds the list of product ids for a store, holds the chosen list for the run and hands it to
 * the platform store to load. chooseProductList has to run before setupStore, which asks for
 * whatever list is held at that moment, an empty one included. The answer arrives in
 * productCallback, which prints it to the console. desktopCatalogue turns the same pack table into
 * full product records.
 */
#include "game/store_products.h"

#include "platform/log.h"

namespace stallora::game {

namespace {
constexpr const char* kGoogleTestProducts[] = {kTestProduct, "android.test.canceled",
                                               "android.test.item_unavailable"};

std::vector<std::string> chosenList;
}  // namespace

std::vector<std::string> productListFor(const std::string& platformStore) {
    std::vector<std::string> list;
    // Only these two exact, lower-case names give a list: "apple" gets the 8 packs, "google" 8 + 3
    // = 11 ids.
    if (platformStore != "apple" && platformStore != "google") return list;
    for (const auto& pack : kPackProducts) list.emplace_back(pack.id);
    if (platformStore == "google")
        for (const char* id : kGoogleTestProducts) list.emplace_back(id);
    return list;
}

const std::vector<std::string>& productList() { return chosenList; }
// Replaces the whole list, so a reference got from productList shows the new contents, while
// iterators into the old ones no longer hold.
void chooseProductList(const std::string& platformStore) { chosenList = productListFor(platformStore); }

void productCallback(const platform::services::ProductsEvent& event) {
    using platform::consoleLine;
    consoleLine("Valid Products: " + std::to_string(event.products.size()));
    for (const auto& product : event.products) {
        consoleLine(product.title);
        consoleLine(product.description);
        consoleLine(product.localizedPrice);
        consoleLine(product.productIdentifier);
    }
    consoleLine("Invalid Products: " + std::to_string(event.invalidProducts.size()));
    for (const auto& id : event.invalidProducts) consoleLine(id);
}

void setupStore() {
    auto& store = platform::services::store();
    if (!store.isActive() || !store.canLoadProducts()) return;
    store.loadProducts(productList(), productCallback);
}

std::vector<platform::services::StoreProduct> desktopCatalogue() {
    std::vector<platform::services::StoreProduct> catalogue;
    for (const auto& pack : kPackProducts) {
        std::string credits = std::to_string(pack.credits);
        // The first pack becomes "8000 Credits", "8000 credits for Stallora", "USD 3.99" and its
        // id.
        catalogue.push_back({credits + " Credits", credits + " credits for Stallora", pack.price, pack.id});
    }
    // The store's own test product sells; the other two test ids stand for a cancelled and an
    // unavailable item, which a store reports as invalid when listing.
    catalogue.push_back({"Test purchase", "A purchase that always succeeds", "USD 0.00", kTestProduct});
    return catalogue;
}

}  // namespace stallora::game

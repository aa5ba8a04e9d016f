// The in-app purchase store's stand-in, its product part: which store the phone offers, setting
// it up for a store kind, and loading products. The desktop form answers from a catalogue
// stocked by the game; ids missing from it come back as invalid, as a real store reports them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/device.h"

namespace stallora::platform::services {

struct StoreProduct {
    std::string title;
    std::string description;
    std::string localizedPrice;
    std::string productIdentifier;
};

struct ProductsEvent {
    std::vector<StoreProduct> products;         // the valid ones, in the order asked
    std::vector<std::string> invalidProducts;   // identifiers the store does not know
};
using ProductListener = std::function<void(const ProductsEvent&)>;

// "apple" for an iPhone OS device, "google" for Android, "" when the phone offers no store.
std::string platformStoreFor(const DeviceProfile& device);

class Store {
public:
    // The store the phone offers ("apple", "google" or "").
    void setPlatformStore(std::string name) { platformStore_ = std::move(name); }
    const std::string& platformStore() const { return platformStore_; }
    bool available(const std::string& kind) const { return !kind.empty() && kind == platformStore_; }

    // Sets the store up for a kind; it is active only when that is the phone's own store.
    void init(const std::string& kind);
    bool isActive() const { return active_; }
    bool canLoadProducts() const { return active_; }

    // What the stand-in sells (the real store's catalogue lives with the store's owner).
    void stock(std::vector<StoreProduct> catalogue) { catalogue_ = std::move(catalogue); }

    // Answers on the next frame from the loop; does nothing while the store cannot load products.
    void loadProducts(const std::vector<std::string>& identifiers, ProductListener listener);

private:
    std::string platformStore_;
    bool active_ = false;
    std::vector<StoreProduct> catalogue_;
};

// The store of the run.
Store& store();

}  // namespace stallora::platform::services

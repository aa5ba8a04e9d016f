#include "platform/services/store.h"

#include <algorithm>

#include "platform/runtime.h"

namespace stallora::platform::services {

std::string platformStoreFor(const DeviceProfile& device) {
    if (device.platformName == "iPhone OS") return "apple";
    if (device.platformName == "Android") return "google";
    return "";
}

void Store::init(const std::string& kind) { active_ = available(kind); }

void Store::loadProducts(const std::vector<std::string>& identifiers, ProductListener listener) {
    if (!canLoadProducts()) return;
    ProductsEvent event;
    for (const auto& id : identifiers) {
        auto it = std::find_if(catalogue_.begin(), catalogue_.end(),
                               [&](const StoreProduct& p) { return p.productIdentifier == id; });
        if (it == catalogue_.end()) event.invalidProducts.push_back(id);
        else event.products.push_back(*it);
    }
    runtime().timers.start(0, [listener = std::move(listener), event](const TimerEvent&) {
        if (listener) listener(event);
    }, 1, kNoOwner);
}

Store& store() {
    static Store instance;
    return instance;
}

}  // namespace stallora::platform::services

/*
 * Builds the set of owned keys from a list or a purchases record; adding a key twice changes
 * nothing.
 */
#include "scenes/cooking/owned.h"

#include <nlohmann/json.hpp>

namespace stallora::cooking {

Owned::Owned(std::initializer_list<std::string_view> keys) {
    for (auto key : keys) add(key);
}

Owned Owned::fromRecord(const nlohmann::json& purchases) {
    Owned owned;
    // A record that is not an object, null included, owns nothing.
    if (!purchases.is_object()) return owned;
    for (const auto& [key, value] : purchases.items())
        if (value.is_boolean() && value.get<bool>()) owned.add(key);
    return owned;
}

Owned& Owned::add(std::string_view key) {
    keys_.emplace(key);
    return *this;
}

}  // namespace stallora::cooking

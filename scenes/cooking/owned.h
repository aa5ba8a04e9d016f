// The purchases that matter to a cooking level, read from the purchases record, so the rules
// never touch files.
#pragma once

#include <initializer_list>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace stallora::cooking {

class Owned {
public:
    Owned() = default;
    Owned(std::initializer_list<std::string_view> keys);

    // Every key whose value is `true`; anything else (missing, false, not a boolean) is not owned.
    static Owned fromRecord(const nlohmann::json& purchases);

    bool has(std::string_view key) const { return keys_.find(key) != keys_.end(); }
    Owned& add(std::string_view key);

private:
    std::set<std::string, std::less<>> keys_;
};

}  // namespace stallora::cooking

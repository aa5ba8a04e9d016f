// Parameter texts of the cloud calls: "key=value" entries joined by "&" in a fixed order, each
// value form-encoded, entries without a value left out.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace stallora::cloud {

using Record = nlohmann::json;

class Params {
public:
    Params& add(const char* key, const std::optional<std::string>& value);
    // The record's field `field` as text, sent under `key` (`field` when null).
    Params& addField(const char* key, const Record& record, const char* field = nullptr);
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// A record field as wire text: texts as they are, whole numbers in decimal, true/false as
// 1/0; nothing for a missing field or null.
std::optional<std::string> fieldText(const Record& record, const char* field);

}  // namespace stallora::cloud

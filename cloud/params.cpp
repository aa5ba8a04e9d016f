/*
 * Builds the parameter text entry by entry: record fields become optional texts, and whatever has
 * a value is encoded and appended in call order.
 */
#include "cloud/params.h"

#include <cmath>

#include "cloud/encoding.h"

namespace stallora::cloud {

Params& Params::add(const char* key, const std::optional<std::string>& value) {
    // A missing value adds nothing, while an empty text still goes out as "key=".
    if (!value) return *this;
    if (!text_.empty()) text_ += '&';
    text_.append(key).append("=").append(urlEncode(*value));
    return *this;
}

Params& Params::addField(const char* key, const Record& record, const char* field) {
    return add(key, fieldText(record, field ? field : key));
}

std::optional<std::string> fieldText(const Record& record, const char* field) {
    if (!record.is_object()) return std::nullopt;
    auto it = record.find(field);
    if (it == record.end() || it->is_null()) return std::nullopt;
    const Record& v = *it;
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return v.get<bool>() ? "1" : "0";
    if (v.is_number_integer()) return v.dump();
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // A whole float loses its fraction, so 500.0 goes out as "500"; the bound keeps the cast
        // inside long long.
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9e15) {
            return std::to_string(static_cast<long long>(d));
        }
        return v.dump();
    }
    return v.dump();
}

}  // namespace stallora::cloud

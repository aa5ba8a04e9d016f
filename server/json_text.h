// JSON answers the service writes by hand on its busiest paths, byte for byte what the JSON
// library's dump would give (UTF-8 kept, invalid bytes replaced), without building a document
// first.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace stallora::server {

// Appends `text` as a JSON string, quotes included.
void appendJsonString(std::string& out, std::string_view text);

// {"name":"value",...}: every value a string, in the order given.
template <typename Name>
void appendJsonObject(std::string& out, const std::vector<std::pair<Name, std::string>>& fields) {
    out += '{';
    bool first = true;
    for (const auto& [name, value] : fields) {
        if (!first) out += ',';
        first = false;
        appendJsonString(out, name);
        out += ':';
        appendJsonString(out, value);
    }
    out += '}';
}

}  // namespace stallora::server

#include "server/json_text.h"

#include <nlohmann/json.hpp>

namespace stallora::server {

void appendJsonString(std::string& out, std::string_view text) {
    // Printable ASCII without a quote or backslash goes as it is; anything else (escapes,
    // multi-byte or invalid UTF-8) is the library's to write.
    for (char c : text) {
        if (c < 0x20 || c > 0x7e || c == '"' || c == '\\') {
            out += nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            return;
        }
    }
    out.reserve(out.size() + text.size() + 2);
    out += '"';
    out += text;
    out += '"';
}

}  // namespace stallora::server

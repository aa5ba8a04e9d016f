/*
 * Hides credentials in text bound for the debug log. maskBody tries the text as JSON and masks by
 * member name, falling back to maskParams, which handles query-style text. Both share isSecretKey,
 * whose match is exact and case-sensitive.
 */
#include "cloud/log_mask.h"

#include <nlohmann/json.hpp>

#include "cloud/answer_json.h"

namespace stallora::cloud {

namespace {

bool isSecretKey(const std::string& key) {
    return key == "auth_token" || key == "password" || key == "access_token" || key == "accessToken";
}

bool maskJson(nlohmann::json& j) {
    bool changed = false;
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            // A secret of any other kind, even an object or null, is replaced whole; an empty
            // string stays, so the log shows that no value was there.
            if (isSecretKey(it.key()) && !(it->is_string() && it->get<std::string>().empty())) {
                *it = kMask;
                changed = true;
            } else {
                changed |= maskJson(*it);
            }
        }
    } else if (j.is_array()) {
        for (auto& e : j) changed |= maskJson(e);
    }
    return changed;
}

}  // namespace

std::string maskParams(const std::string& text) {
    std::string out;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        // "?" also separates entries, so in "a.json?auth_token=abc" the key is compared as
        // "auth_token", without the path. Separators are copied back unchanged.
        const auto end = std::min(text.find_first_of("&?", pos), text.size());
        const std::string entry = text.substr(pos, end - pos);
        const auto eq = entry.find('=');
        if (eq != std::string::npos && eq + 1 < entry.size() && isSecretKey(entry.substr(0, eq))) {
            out += entry.substr(0, eq + 1) + kMask;
        } else {
            out += entry;
        }
        if (end < text.size()) out += text[end];
        pos = end + 1;
    }
    return out;
}

std::string maskBody(const std::string& body) {
    platform::JsonRefusal why = platform::JsonRefusal::None;
    auto j = platform::parseJsonBounded(body, kAnswerBounds, &why);
    // Beyond the bounds it is nothing a person could read, and nothing is walked through.
    if (why == platform::JsonRefusal::TooDeep || why == platform::JsonRefusal::TooLarge) {
        return "(" + std::to_string(body.size()) + " bytes, " + platform::describeRefusal(why) + ")";
    }
    if (j.is_discarded()) return maskParams(body);
    // An unmasked body is returned as received, keeping its formatting. The replace handler stops
    // dump from throwing on invalid UTF-8.
    return maskJson(j) ? j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) : body;
}

}  // namespace stallora::cloud

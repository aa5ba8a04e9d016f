/*
 * Decodes the answer once and formats each entry by its position, so the rank comes from the order
 * received and not from comparing values.
 */
#include "scenes/account/leaderboard_rows.h"

#include <nlohmann/json.hpp>

#include "cloud/answer_json.h"

namespace stallora::account {

namespace {
// A field of an entry as it reads on screen: texts as they are, numbers in decimal.
std::string shown(const nlohmann::json& entry, const char* key) {
    if (!entry.is_object()) return "";
    auto it = entry.find(key);
    if (it == entry.end() || it->is_null()) return "";
    if (it->is_string()) return it->get<std::string>();
    // dump() writes the bare JSON value: 980 gives "980", true gives "true".
    if (it->is_number() || it->is_boolean()) return it->dump();
    return "";
}
}  // namespace

std::vector<std::string> leaderboardLines(const std::string& response) {
    const nlohmann::json list = cloud::decodeAnswer(response);
    std::vector<std::string> lines;
    if (!list.is_array()) return lines;
    // The size before the push gives the rank, so the third entry gets 3. An entry without the
    // fields still takes a line, which keeps later ranks right.
    for (const auto& entry : list)
        lines.push_back(std::to_string(lines.size() + 1) + ". " + shown(entry, "username") + " - " + shown(entry, "value"));
    return lines;
}

std::string ownHighScoreLine(const std::string& label, long long highScore) {
    return label + ": " + std::to_string(highScore);
}

}  // namespace stallora::account

#include "game_peer.h"

#include <httplib.h>

#include <algorithm>

#include "server/profile_fields.h"

namespace stallora::server::testing {

// Works in two passes, so the CR put before a line feed is itself escaped: "a b\n" becomes
// "a+b%0D%0A".
std::string gameEncode(const std::string& text) {
    std::string crlf;
    for (char c : text) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : crlf) {
        // The loop variable is unsigned because isalnum is undefined for negative values and the
        // shifts below need 0 to 255. The bound keeps a locale from letting bytes above ASCII
        // through.
        if (std::isalnum(c) && c < 128) {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            // High half first, then low: '-' is 0x2D, so it gives "%2D".
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Only values are encoded; keys go out as written. A present but empty value still yields "key=",
// unlike an absent one.
std::string joinFields(const Fields& fields) {
    std::string out;
    for (const auto& [key, value] : fields) {
        if (!value) continue;
        // Tests the output, not the index, so a skipped first entry leaves no leading '&'.
        if (!out.empty()) out += '&';
        out += key + "=" + gameEncode(*value);
    }
    return out;
}

GamePeer::GamePeer(int port, std::string accessKey, std::string secretKey)
    : client_(std::make_unique<httplib::Client>("127.0.0.1", port)),
      accessKey_(std::move(accessKey)), secretKey_(std::move(secretKey)) {
    client_->set_keep_alive(true);
    client_->set_tcp_nodelay(true);
}

// Defined here because the header only forward-declares the client, and unique_ptr needs the
// complete type to delete it.
GamePeer::~GamePeer() = default;

// Takes effect from the next request, on the same client.
void GamePeer::setKeys(std::string accessKey, std::string secretKey) {
    accessKey_ = std::move(accessKey);
    secretKey_ = std::move(secretKey);
}

void GamePeer::setClientAddress(const std::string& address) { client_->set_default_headers({{"X-Real-IP", address}}); }

namespace {

Answer answerOf(const httplib::Result& result) {
    // Without a response there is nothing to dereference, so the default Answer with status 0 goes
    // back.
    if (!result) return {};
    return {result->status, result->body, result->get_header_value("Retry-After")};
}

}  // namespace

Answer GamePeer::get(const std::string& pathAndQuery) {
    client_->set_basic_auth(accessKey_, secretKey_);
    return answerOf(client_->Get(pathAndQuery));
}

Answer GamePeer::post(const std::string& pathAndQuery, const std::string& body) {
    client_->set_basic_auth(accessKey_, secretKey_);
    return answerOf(client_->Post(pathAndQuery, body, "application/x-www-form-urlencoded"));
}

Answer GamePeer::put(const std::string& pathAndQuery) {
    client_->set_basic_auth(accessKey_, secretKey_);
    return answerOf(client_->Put(pathAndQuery, "", "application/x-www-form-urlencoded"));
}

Answer GamePeer::registerUser(const Fields& fields) {
    Fields all = {{"mode", "registerUser"}};
    all.insert(all.end(), fields.begin(), fields.end());
    return post("/g/set_v3.php", joinFields(all));
}

Answer GamePeer::login(const std::string& userId) {
    return post("/g/get.php?mode=login", joinFields({{"login", userId}}));
}

std::string GamePeer::loginToken(const std::string& userId) {
    Answer answer = login(userId);
    const std::string marker = "\"auth_token\":\"";
    auto at = answer.body.find(marker);
    if (answer.status != 200 || at == std::string::npos) return {};
    auto start = at + marker.size();
    // For {"auth_token":"abc"} the marker is at 1 and 14 long, so start is 15, the closing quote
    // is at 18 and 3 characters are taken. Escapes are not decoded.
    return answer.body.substr(start, answer.body.find('"', start) - start);
}

Answer GamePeer::getProfile(const std::string& token, const std::string& userId) {
    return get("/g/get.php?" +
               joinFields({{"auth_token", token}, {"mode", "getProfile"}, {"userId", userId}}));
}

Answer GamePeer::getAllProfiles(const std::string& token) {
    return get("/g/get.php?" + joinFields({{"auth_token", token}, {"mode", "getAllProfiles"}}));
}

// Everything travels in the query, token first and mode last, with an empty body.
Answer GamePeer::updateProfile(const std::string& token, const Fields& fields) {
    Fields all = {{"auth_token", token}};
    all.insert(all.end(), fields.begin(), fields.end());
    all.emplace_back("mode", "updateProfile");
    return put("/g/set_v4.php?" + joinFields(all));
}

// With no points given, the parameter is left out rather than sent empty.
Answer GamePeer::updateBonusProfile(const std::string& token, std::optional<std::string> points) {
    return put("/g/set_v3.php?" + joinFields({{"auth_token", token},
                                              {"points", std::move(points)},
                                              {"mode", "updateBonusProfile"}}));
}

Answer GamePeer::submitHighScore(const std::string& token, const std::string& leaderboardId,
                                 const std::string& value, const std::string& username) {
    // This id bypasses joinFields, so it is encoded here.
    return post("/g/set.php?mode=submitHighScore&leaderboardID=" + gameEncode(leaderboardId),
                joinFields({{"auth_token", token}, {"value", value}, {"username", username}}));
}

Answer GamePeer::leaderboards(const std::string& token) {
    return get("/g/get.php?" + joinFields({{"auth_token", token}, {"mode", "leaderboards"}}));
}

Answer GamePeer::discounts(const std::string& token) {
    return get("/g/get_v2.php?" + joinFields({{"auth_token", token}, {"mode", "discount"}}));
}

Fields backupRecord(const std::string& email, const std::string& password, long long highScore,
                    long long points, long long totalScore, const std::vector<std::string>& owned) {
    // The empty string is a value, so "fbusername=" is still sent.
    Fields fields = {{"fbusername", ""},
                     {"password", password},
                     {"email", email},
                     {"highScore", std::to_string(highScore)},
                     {"points", std::to_string(points)},
                     {"totalScore", std::to_string(totalScore)}};
    // Flags follow the table's order, not that of owned; a name in owned that the table lacks adds
    // nothing.
    for (auto flag : kProfileFlags) {
        bool has = std::find(owned.begin(), owned.end(), std::string(flag)) != owned.end();
        fields.emplace_back(std::string(flag), has ? "1" : "0");
    }
    return fields;
}

}  // namespace stallora::server::testing

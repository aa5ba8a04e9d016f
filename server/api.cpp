#include "server/api.h"

#include <algorithm>
#include <ctime>
#include <exception>
#include <iostream>
#include <set>

#include "server/api_call.h"
#include "server/profile_fields.h"
#include "server/store.h"

namespace stallora::server {

namespace {

constexpr std::string_view kBasePath = "/g/";

std::vector<std::string> backupParams() {
    std::vector<std::string> names = {"auth_token", "fbusername", "password", "email",
                                      "highScore",  "points",     "totalScore"};
    for (auto flag : kProfileFlags) names.emplace_back(flag);
    return names;
}

ApiReply refusalReply(const Refusal& refusal, bool asJson) {
    if (asJson) return jsonReply(refusal.status, {{"errors", {refusal.reason}}});
    return textReply(refusal.status, "erro: " + refusal.reason);
}

}  // namespace

const std::string* Api::Call::find(std::string_view name) const {
    for (const auto& [key, value] : params) {
        if (key == name) return &value;
    }
    return nullptr;
}

std::optional<std::string> Api::Call::text(std::string_view name) const {
    const std::string* value = find(name);
    return value ? std::optional<std::string>(*value) : std::nullopt;
}

std::string Api::Call::requiredText(std::string_view name) const {
    const std::string* value = find(name);
    if (!value || value->empty()) throw Refusal{400, "missing " + std::string(name)};
    return *value;
}

std::optional<std::string> Api::Call::nonEmptyText(std::string_view name) const {
    const std::string* value = find(name);
    if (!value || value->empty()) return std::nullopt;
    return *value;
}

std::optional<std::int64_t> Api::Call::number(std::string_view name) const {
    const std::string* value = find(name);
    if (!value) return std::nullopt;
    auto parsed = parseWholeNumber(*value);
    if (!parsed) throw Refusal{400, std::string(name) + " is not a whole number"};
    return parsed;
}

std::int64_t Api::Call::requiredNumber(std::string_view name) const {
    auto value = number(name);
    if (!value) throw Refusal{400, "missing " + std::string(name)};
    return *value;
}

ApiReply textReply(int status, std::string body) {
    ApiReply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

ApiReply jsonReply(int status, const nlohmann::ordered_json& body) {
    ApiReply reply;
    reply.status = status;
    reply.body = body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    reply.contentType = "application/json";
    return reply;
}

ApiReply doneReply(const std::string& detail) { return textReply(200, "done: " + detail); }

std::string utcDateTime(std::int64_t ms) {
    std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

Api::Api(const ServiceConfig& config, Store& store, const Clock& clock, HashCost hashCost,
         ThrottlePolicy throttle)
    : config_(config), store_(store), clock_(clock), hashCost_(hashCost),
      throttle_(clock, throttle) {}

// Each mode with its script, its method and the parameters it accepts besides "mode"; anything
// else is refused, so a misspelt field never vanishes silently.
const std::vector<Api::Route>& Api::routes() {
    static const std::vector<Route> table = {
        {"get.php", "login", "POST", &Api::login, {"login"}},
        {"get.php", "getProfile", "GET", &Api::getProfile, {"auth_token", "userId"}},
        {"get.php", "getAllProfiles", "GET", &Api::getAllProfiles, {"auth_token"}},
        {"get.php", "leaderboards", "GET", &Api::leaderboards, {"auth_token"}},
        {"get_v2.php", "discount", "GET", &Api::discount, {"auth_token"}},
        {"set.php", "submitHighScore", "POST", &Api::submitHighScore,
         {"leaderboardID", "auth_token", "value", "username"}},
        {"set.php", "updateProfileFix", "PUT", &Api::updateProfileFix,
         {"auth_token", "highScore", "points", "totalScore"}},
        {"set_v3.php", "registerUser", "POST", &Api::registerUser,
         {"username", "first_name", "last_name", "email", "fbusername", "password"}},
        {"set_v3.php", "updateBonusProfile", "PUT", &Api::updateBonusProfile,
         {"auth_token", "points"}},
        {"set_v4.php", "updateProfile", "PUT", &Api::updateProfile, backupParams()},
    };
    return table;
}

bool Api::keysMatch(const std::string& authorization) const {
    auto keys = parseBasicAuth(authorization);
    if (!keys) return false;
    // Both halves are always compared, so the time taken tells nothing about which was wrong.
    bool access = sameSecret(keys->first, config_.accessKey);
    bool secret = sameSecret(keys->second, config_.secretKey);
    return access && secret;
}

std::optional<std::string> Api::sessionAccount(const Call& call) {
    auto token = call.nonEmptyText("auth_token");
    if (!token) return std::nullopt;
    return store_.sessionUser(tokenDigest(*token), clock_.nowMs());
}

ApiReply Api::handle(const ApiRequest& request) {
    std::string_view path = request.path;
    if (path.substr(0, kBasePath.size()) != kBasePath) {
        return textReply(404, "erro: unknown path");
    }
    // Nothing is read, let alone written, before the service keys are checked.
    if (!keysMatch(request.authorization)) {
        return textReply(401, "erro: wrong or missing service keys");
    }
    std::string_view file = path.substr(kBasePath.size());
    bool knownFile = false;
    for (const Route& route : routes()) knownFile = knownFile || file == route.file;
    if (!knownFile) return textReply(404, "erro: unknown path");

    auto params = parseForm(request.query);
    if (!params) return textReply(400, "erro: malformed parameters");
    if (!request.body.empty()) {
        if (request.contentType.rfind("application/x-www-form-urlencoded", 0) != 0) {
            return textReply(415, "erro: the body must be form-encoded");
        }
        auto bodyParams = parseForm(request.body);
        if (!bodyParams) return textReply(400, "erro: malformed parameters");
        params->insert(params->end(), bodyParams->begin(), bodyParams->end());
    }

    Call call{request, std::move(*params), {}};
    std::set<std::string_view> seen;
    for (const auto& [key, value] : call.params) {
        if (!isValidUtf8(key) || !isValidUtf8(value)) {
            return textReply(400, "erro: parameters must be UTF-8 text");
        }
        if (key.size() > kMaxTextBytes || value.size() > kMaxTextBytes) {
            return textReply(400, "erro: a parameter is longer than 100 bytes");
        }
        if (!seen.insert(key).second) return textReply(400, "erro: a parameter is given twice");
    }

    const std::string* mode = call.find("mode");
    if (!mode) return textReply(400, "erro: missing mode");
    const Route* route = nullptr;
    for (const Route& candidate : routes()) {
        if (file == candidate.file && *mode == candidate.mode) route = &candidate;
    }
    if (!route) return textReply(400, "erro: unknown mode");
    call.mode = route->mode;
    bool asJson = call.mode == "login";

    ApiReply reply;
    try {
        if (request.method != route->method) {
            throw Refusal{405, call.mode + " needs " + route->method};
        }
        const auto& allowed = route->params;
        for (const auto& [key, value] : call.params) {
            if (key != "mode" && std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
                // Only a plain name is echoed, so the answer stays short and clean.
                throw Refusal{400, isWord(key, 32, isNameChar) ? "unknown parameter " + key
                                                               : "unknown parameter"};
            }
        }
        reply = (this->*(route->handler))(call);
    } catch (const Refusal& refusal) {
        reply = refusalReply(refusal, asJson);
    } catch (const std::exception& e) {
        // The store's transaction has rolled back; the data stay as they were.
        std::cerr << "stallora-cloud: internal error in " << call.mode << ": " << e.what() << "\n";
        reply = refusalReply({500, "internal error"}, asJson);
    }
    reply.mode = call.mode;
    return reply;
}

}  // namespace stallora::server

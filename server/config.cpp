/*
 * Builds the service's settings in layers: the defaults of ServiceConfig, then the game's JSON
 * file, then an optional file of the service's own merged over it, then four environment variables
 * for the keys and the leaderboard. The files are read with a bound on size and depth, and
 * settings that are required are checked only after the last layer, so any layer may supply them.
 * Problems are thrown as std::runtime_error with a text for the operator. The remaining functions
 * choose default paths and warn about a file's permissions.
 */
#include "server/config.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/json_bounds.h"
#include "server/form.h"

namespace stallora::server {

namespace {

// A missing key and a value that is not a string both read as empty, so callers need only one test
// for "not set".
std::string textAt(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return {};
    auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string{};
}

// "http://host:8787/g" -> 8787; nothing when the address names no port.
std::optional<int> portOfUrl(const std::string& url) {
    auto scheme = url.find("://");
    if (scheme == std::string::npos) return std::nullopt;
    auto hostStart = scheme + 3;
    auto pathStart = url.find('/', hostStart);
    std::string authority = url.substr(hostStart, pathStart == std::string::npos ? std::string::npos
                                                                                 : pathStart - hostStart);
    auto colon = authority.rfind(':');
    if (colon == std::string::npos) return std::nullopt;
    auto port = parseDigits(std::string_view(authority).substr(colon + 1), 5);
    if (!port || *port > 65535) return std::nullopt;
    return port;
}

// Only an absent key gives the fallback. A value that is present but negative, fractional or not a
// number stops the load, so a mistyped limit is not silently replaced by its default.
std::int64_t numberAt(const nlohmann::json& object, const char* key, std::int64_t fallback) {
    if (!object.is_object()) return fallback;
    auto found = object.find(key);
    if (found == object.end()) return fallback;
    if (!found->is_number_integer() || found->get<std::int64_t>() < 0) {
        throw std::runtime_error(std::string("server setting ") + key + " must be a whole number of 0 or more");
    }
    return found->get<std::int64_t>();
}

// "accountFailures": {"limit": 5, "windowSeconds": 900}
void readRule(const nlohmann::json& throttle, const char* key, ThrottleRule& rule) {
    if (!throttle.is_object() || !throttle.contains(key)) return;
    const nlohmann::json& entry = throttle[key];
    rule.limit = static_cast<int>(numberAt(entry, "limit", rule.limit));
    // The file speaks in seconds and the rule in milliseconds: 900 becomes 900000. The default
    // makes the same trip through seconds, so it must be a whole number of them to come back
    // unchanged. A rule that gives only "limit" keeps its default window.
    rule.windowMs = numberAt(entry, "windowSeconds", rule.windowMs / 1000) * 1000;
}

// The optional "server" section: what only the service reads (limits, proxies, pools).
void readServerSection(const nlohmann::json& server, ServiceConfig& config) {
    // Each setting passes its present value as its own fallback, so a section needs to name only
    // what it changes.
    if (!server.is_object()) return;
    const nlohmann::json throttle = server.value("throttle", nlohmann::json::object());
    readRule(throttle, "accountAddressFailures", config.throttle.accountAddressFailures);
    readRule(throttle, "accountFailures", config.throttle.accountFailures);
    readRule(throttle, "addressFailures", config.throttle.addressFailures);
    readRule(throttle, "addressRegistrations", config.throttle.addressRegistrations);
    readRule(throttle, "addressLogins", config.throttle.addressLogins);
    config.hashThreads = static_cast<int>(numberAt(server, "hashThreads", config.hashThreads));
    config.hashQueue = static_cast<std::size_t>(numberAt(server, "hashQueue", static_cast<std::int64_t>(config.hashQueue)));
    config.leaderboardSize = static_cast<int>(numberAt(server, "leaderboardSize", config.leaderboardSize));
    HttpLimits& http = config.http;
    const nlohmann::json limits = server.value("http", nlohmann::json::object());
    http.threads = static_cast<int>(numberAt(limits, "threads", http.threads));
    http.headTimeoutMs = numberAt(limits, "headTimeoutMs", http.headTimeoutMs);
    http.bodyTimeoutMs = numberAt(limits, "bodyTimeoutMs", http.bodyTimeoutMs);
    http.idleTimeoutMs = numberAt(limits, "idleTimeoutMs", http.idleTimeoutMs);
    http.firstByteTimeoutMs = numberAt(limits, "firstByteTimeoutMs", http.firstByteTimeoutMs);
    http.writeTimeoutMs = numberAt(limits, "writeTimeoutMs", http.writeTimeoutMs);
    http.maxHeadBytes = static_cast<std::size_t>(numberAt(limits, "maxHeadBytes", static_cast<std::int64_t>(http.maxHeadBytes)));
    http.maxBodyBytes = static_cast<std::size_t>(numberAt(limits, "maxBodyBytes", static_cast<std::int64_t>(http.maxBodyBytes)));
    http.maxConnectionsPerAddress =
        static_cast<int>(numberAt(limits, "maxConnectionsPerAddress", http.maxConnectionsPerAddress));
    http.maxConnections = static_cast<int>(numberAt(limits, "maxConnections", http.maxConnections));
    if (auto database = server.find("database"); database != server.end()) {
        if (!database->is_string() || database->get<std::string>().empty())
            throw std::runtime_error("server setting database must name a database");
        config.dbPath = database->get<std::string>();
    }
    // Anything but an array is passed over, as are entries that are not strings; the rest are
    // appended in file order.
    if (auto proxies = server.find("trustedProxies"); proxies != server.end() && proxies->is_array()) {
        for (const auto& proxy : *proxies) {
            if (proxy.is_string()) config.trustedProxies.push_back(proxy.get<std::string>());
        }
    }
}

}  // namespace

// Tells an unset variable (nothing) from one set to "" (an empty string).
std::optional<std::string> processEnv(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (!value) return std::nullopt;
    return std::string(value);
}

namespace {

// The file as a JSON object; nothing when it does not exist and is not required.
std::optional<nlohmann::json> readConfigFile(const std::string& path, bool required) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // Being optional excuses only a file that is absent. One that exists but cannot be opened
        // is still an error, or its settings would be dropped unnoticed.
        if (!required && !std::filesystem::exists(path)) return std::nullopt;
        throw std::runtime_error("cannot read configuration file " + path);
    }
    // Read at most one byte beyond the bound, so an endless or huge file is refused, not held.
    constexpr platform::JsonBounds kBounds{std::size_t{1} << 20, 16};
    std::string text(kBounds.maxBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer ends the read early; cutting to the count read removes the
    // zero padding, which would not parse as JSON.
    text.resize(static_cast<std::size_t>(in.gcount()));
    platform::JsonRefusal why = platform::JsonRefusal::None;
    nlohmann::json json = platform::parseJsonBounded(text, kBounds, &why);
    // Tested before the general check below, so that the operator is told of the size or depth and
    // not just that the file is no JSON object.
    if (why == platform::JsonRefusal::TooLarge || why == platform::JsonRefusal::TooDeep) {
        throw std::runtime_error("configuration file " + path + " is " + platform::describeRefusal(why));
    }
    if (json.is_discarded() || !json.is_object()) {
        throw std::runtime_error("configuration file " + path + " is not a JSON object");
    }
    return json;
}

}  // namespace

ServiceConfig loadServiceConfig(const std::string& path, const EnvLookup& env, bool requireKeys) {
    ConfigFiles files;
    files.game = path;
    return loadServiceConfig(files, env, requireKeys);
}

ServiceConfig loadServiceConfig(const ConfigFiles& files, const EnvLookup& env, bool requireKeys) {
    ServiceConfig config;
    // Asked of each file before the merge, since the merged object no longer shows which file the
    // key came from.
    auto holdsTokenKey = [](const nlohmann::json& file) {
        return file.contains("facebook") && file["facebook"].is_object() && file["facebook"].contains("tokenKey");
    };
    nlohmann::json json = readConfigFile(files.game, files.gameRequired).value_or(nlohmann::json::object());
    if (holdsTokenKey(json)) config.secretFiles.push_back(files.game);
    std::string where = files.game;
    if (!files.service.empty()) {
        if (auto own = readConfigFile(files.service, files.serviceRequired)) {
            if (holdsTokenKey(*own)) config.secretFiles.push_back(files.service);
            // A JSON merge patch: objects combine key by key, while any other value, arrays
            // included, replaces the earlier one. A "cloud" with only secretKey keeps the game
            // file's accessKey and url, but a trustedProxies list here replaces the whole list
            // there. A null removes the key, which brings back the default.
            json.merge_patch(*own);
            where += " or " + files.service;
        }
    }
    const nlohmann::json cloud = json.value("cloud", nlohmann::json::object());
    config.accessKey = textAt(cloud, "accessKey");
    config.secretKey = textAt(cloud, "secretKey");
    config.leaderboardId = textAt(json, "leaderboardId");
    // An empty variable counts as unset, so it cannot blank out a key the files provide.
    if (auto v = env("STALLORA_ACCESS_KEY"); v && !v->empty()) config.accessKey = *v;
    if (auto v = env("STALLORA_SECRET_KEY"); v && !v->empty()) config.secretKey = *v;
    if (auto v = env("STALLORA_LEADERBOARD_ID"); v && !v->empty()) config.leaderboardId = *v;
    config.facebookTokenKey = textAt(json.value("facebook", nlohmann::json::object()), "tokenKey");
    if (auto v = env("STALLORA_FACEBOOK_TOKEN_KEY"); v && !v->empty()) config.facebookTokenKey = *v;
    readServerSection(json.value("server", nlohmann::json::object()), config);

    // The service listens where the game is told to look, unless --port says otherwise.
    if (auto port = portOfUrl(textAt(cloud, "url"))) config.port = *port;

    if (requireKeys && (config.accessKey.empty() || config.secretKey.empty())) {
        throw std::runtime_error("no service keys: set cloud.accessKey and cloud.secretKey in " +
                                 where + " or STALLORA_ACCESS_KEY and STALLORA_SECRET_KEY");
    }
    // Needed even when requireKeys is false, which waives only the two service keys.
    if (config.leaderboardId.empty()) {
        throw std::runtime_error("no leaderboardId in " + where);
    }
    return config;
}

std::optional<std::string> readableByOthersWarning(const std::string& path) {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0) return std::nullopt;
    // Looks only at the read bit for others: mode 0644 gives the warning, 0640 does not. A path
    // that is empty or cannot be examined gives none.
    if ((info.st_mode & S_IROTH) == 0) return std::nullopt;
    return "warning: " + path + " holds the service's keys and every user of this machine can read it (chmod o-r " +
           path + ")";
}

// An empty variable is treated like an unset one, since it would give a path at the root of the
// file system. With neither variable the database is relative to the working directory.
std::string defaultDatabasePath(const EnvLookup& env) {
    if (auto data = env("XDG_DATA_HOME"); data && !data->empty()) {
        return *data + "/stallora/cloud.db";
    }
    if (auto home = env("HOME"); home && !home->empty()) {
        return *home + "/.local/share/stallora/cloud.db";
    }
    return "cloud.db";
}

std::string defaultOwnConfigPath(const std::string& configPath) {
    const std::filesystem::path sourceTree = STALLORA_SERVICE_SOURCE_CONFIG;
    // Compared as text, so another spelling of the same path does not match. The empty result
    // makes loadServiceConfig skip the second file.
    if (configPath != sourceTree.string()) return {};
    return (sourceTree.parent_path() / "stallora-cloud.json").string();
}

std::string defaultServiceConfigPath(const std::function<bool(const std::string&)>& exists) {
    if (exists(kSystemConfigPath)) return kSystemConfigPath;
    const std::string sourceTree = STALLORA_SERVICE_SOURCE_CONFIG;
    if (exists(sourceTree)) return sourceTree;
    // With neither file present the system path is still returned, so the result is no proof that
    // the file exists.
    return kSystemConfigPath;
}

}  // namespace stallora::server

// What the cloud service needs to run: the two service keys, the leaderboard id, where to listen
// and which database file to use. Read from the game's configuration file and then the service's
// own (which alone holds what no player may see, such as the Facebook token key), with the keys
// overridable from the environment; no key is built into the program.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "server/throttle.h"

namespace stallora::server {

// How the HTTP layer treats connections: every wait has a deadline, every size a cap, so no client
// can hold the service by being slow or large.
struct HttpLimits {
    int threads = 4;                           // event loops serving every connection
    std::int64_t headTimeoutMs = 5'000;        // from a request's first byte to the end of its head
    std::int64_t bodyTimeoutMs = 10'000;       // from the end of the head to the end of the body
    std::int64_t idleTimeoutMs = 30'000;       // a kept-alive connection waiting for its next request
    std::int64_t firstByteTimeoutMs = 3'000;   // a new connection that has sent nothing yet
    std::int64_t writeTimeoutMs = 10'000;      // an answer of which the client takes no byte
    std::size_t maxHeadBytes = 8 * 1024;       // request line and headers
    std::size_t maxBodyBytes = 16 * 1024;      // a backup is about 1 KB
    int maxConnectionsPerAddress = 128;        // open connections of one client address
    int maxConnections = 10'000;               // open connections altogether
};

struct ServiceConfig {
    std::string accessKey;
    std::string secretKey;
    std::string leaderboardId;
    std::string host = "127.0.0.1";
    int port = 8787;
    std::string dbPath;  // a file, "sqlite:FILE" or "postgresql://..."; server.database, else empty
    std::int64_t tokenLifetimeMs = 24 * 60 * 60'000;  // a session outlives any one game run
    HttpLimits http;
    // Proxies in front (nginx) whose X-Real-IP names the client; their own connections are not
    // counted against the per-address cap.
    std::vector<std::string> trustedProxies;
    int leaderboardSize = 100;                        // entries in a leaderboard answer
    ThrottlePolicy throttle;
    int hashThreads = 2;             // password hashes at once (64 MiB each)
    std::size_t hashQueue = 64;      // hashes waiting before registrations get 503
    // Signs and checks the Facebook stand-in's access tokens; only the service's own
    // configuration holds it. Empty: no passwordless name can register or sign in.
    std::string facebookTokenKey;
    // The development switch --facebook-stand-in: the service also plays Facebook's token issuer
    // (POST /facebook-stand-in/token), for the game's Facebook stand-in. Never on a real service.
    bool facebookStandIn = false;
    // The files read that hold facebook.tokenKey (for the warning about their mode).
    std::vector<std::string> secretFiles;
    std::string webDir;  // when set, the browser build's files are served from it beside /g
};

using EnvLookup = std::function<std::optional<std::string>(const std::string&)>;
std::optional<std::string> processEnv(const std::string& name);

// Where the configuration comes from: the game's file (cloud keys and address, leaderboard id),
// then the service's own, whose values win. A file that is named must exist; one that is only a
// default is read when it exists.
struct ConfigFiles {
    std::string game = "config/stallora.json";
    bool gameRequired = true;
    std::string service;  // empty: none
    bool serviceRequired = false;
};

// Reads "cloud" -> "accessKey", "secretKey", "url" (for the default port), "leaderboardId",
// "facebook" -> "tokenKey" and the optional "server" section (throttles, pools, HTTP limits,
// trusted proxies; server/README.md) from the files; STALLORA_ACCESS_KEY, STALLORA_SECRET_KEY,
// STALLORA_LEADERBOARD_ID and STALLORA_FACEBOOK_TOKEN_KEY override them. Throws
// std::runtime_error with a plain reason when a file or a value is unusable (the administration
// commands need no keys and pass requireKeys false).
ServiceConfig loadServiceConfig(const ConfigFiles& files, const EnvLookup& env = processEnv,
                                bool requireKeys = true);
// One required file.
ServiceConfig loadServiceConfig(const std::string& path, const EnvLookup& env = processEnv,
                                bool requireKeys = true);

// The warning to print when others than the owner and group may read a file that holds the
// service's secrets; nothing when the mode is tight (or the file cannot be looked at).
std::optional<std::string> readableByOthersWarning(const std::string& path);

// The user's data folder for the database when neither --db nor the file's server.database
// names one.
std::string defaultDatabasePath(const EnvLookup& env = processEnv);

// The installed service's own configuration (a conffile of the Debian package).
inline constexpr const char* kSystemConfigPath = "/etc/stallora-cloud/stallora-cloud.json";
// The file read without --config: the installed one when it exists, else the source tree's
// config/stallora.json for a run from the build tree; the installed one's name when neither is
// there, so that the refusal names the file an installed service lacks.
std::string defaultServiceConfigPath(const std::function<bool(const std::string&)>& exists);
// The service's own secrets read over `configPath` when --service-config names none: beside the
// source tree's config/stallora.json, its config/stallora-cloud.json (the development key);
// none for any other file (the installed one holds its key itself).
std::string defaultOwnConfigPath(const std::string& configPath);

}  // namespace stallora::server

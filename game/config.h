// The game's configuration: service address, keys, ids, links and the connectivity probe. Built-in
// defaults point at the local cloud service and hold no key or id; config/stallora.json (or the
// file given with --config) and then STALLORA_* environment variables override them.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace stallora::game {

struct Config {
    std::string cloudUrl = "http://127.0.0.1:8787/g";  // with its scheme
    std::string accessKey;                             // NIMBRA_Access_Key
    std::string secretKey;                             // NIMBRA_Secret_Key
    bool allowInsecureHttp = false;                    // plain http to non-loopback hosts
    std::string probeHost = "127.0.0.1";
    int probePort = 8787;
    std::string leaderboardId;
    std::string facebookAppId;
    std::string facebookZarvikAppId;
    // Where the Facebook stand-in gets the signed access token of a sign-in (the development
    // cloud service's stand-in issuer); empty: its tokens open no cloud account.
    std::string facebookStandInUrl;
    std::string adsAppIdAndroid;
    std::string adsAppIdOther;
    std::string linkDeveloper = "http://127.0.0.1:8787/developer";
    std::string linkDeveloperMarket = "http://127.0.0.1:8787/developer/market";
    std::string linkPartner = "http://127.0.0.1:8787/partner";
    std::string linkGameWebHost = "http://127.0.0.1:8787/game";
};

// Looks up an environment variable; nothing when it is not set.
using EnvLookup = std::function<std::optional<std::string>(const std::string&)>;
EnvLookup processEnvironment();

struct ConfigLoad {
    Config config;
    std::filesystem::path file;           // the file that was read, empty when none
    std::vector<std::string> problems;    // one console line each; never holds a key's value
};

// Defaults, then the file (the given one, else the default file), then the environment. A file
// that cannot be read, is not JSON or holds a wrong value leaves the defaults with one problem
// line; a bad environment value is skipped with one problem line.
ConfigLoad readConfig(const std::optional<std::filesystem::path>& file, const EnvLookup& env);
// readConfig with the process environment, printing its problem lines to the console.
Config loadConfig(const std::optional<std::filesystem::path>& file = std::nullopt);

// The default file: config/stallora.json in the current directory, else (a build-tree run) in the
// source tree, else the player's own file in the user config folder.
std::optional<std::filesystem::path> defaultConfigFile();
// The player's configuration file, created on first use from the defaults file when one is given
// (else from the built-in values); nothing when no config folder is known or it cannot be written.
std::optional<std::filesystem::path> userConfigFile(const std::optional<std::filesystem::path>& defaults);

// The configuration of this run: set by start-up (and by tests), defaults until then.
const Config& config();
void setConfig(Config value);

}  // namespace stallora::game

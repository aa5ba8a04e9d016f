// The game's own start-up run in the test's process by the headless driver, as a person's script
// plays it, against a cloud service of the test on this machine.
#pragma once

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/startup.h"
#include "game/config.h"
#include "game/edition.h"
#include "platform/automation/run_main.h"
#include "platform/services/facebook.h"
#include "common/service_accounts.h"
#include "common/test_keys.h"

namespace stallora::testing {

// The "stallora.json" of such a run: the service on `port` with the test keys, the probe at it,
// the board, the Facebook and ads app ids, and the share link's host.
inline void writeServiceConfigFile(const std::string& file, int port) {
    std::ofstream(file) << nlohmann::json{
        {"cloud", {{"url", serviceUrl(port)}, {"accessKey", kCloudAccessKey}, {"secretKey", kCloudSecretKey}}},
        {"probe", {{"host", "127.0.0.1"}, {"port", port}}},
        {"leaderboardId", kCloudBoard},
        {"facebook", {{"appId", kFacebookAppId}, {"zarvikAppId", kFacebookZarvikAppId}}},
        {"ads", {{"appIdAndroid", "a15f2c3d4e5b6a7"}, {"appIdOther", "a1508d9e7f6c5b4"}}},
        {"links", {{"gameWebHost", "http://games.test/stallora"}}}}
                                 .dump();
}

// Runs the ordinary edition headless on an "iphone" (or `device`) with seed 7 (none: the script's
// own, else one drawn) over `documents`, with the configuration file and the script, from a fresh
// Facebook stand-in, recording the session to `record` when one is named; the run's exit status.
// The documents folder and the credential store are taken as the test has set them.
inline int runScriptInProcess(const std::string& documents, const std::string& config, const std::string& script,
                              std::optional<std::uint64_t> seed = 7, const std::string& record = "",
                              const std::string& device = "iphone") {
    platform::automation::LaunchOptions options;
    options.headless = true;
    options.documents = documents;
    options.config = config;
    options.device = device;
    options.seed = seed;
    options.script = script;
    options.record = record;
    platform::services::facebook().reset();
    return platform::automation::runLaunch(options, [&](platform::automation::Launch& launch) {
        game::setConfig(game::loadConfig(config));
        game::setZarvikEdition(false);
        return app::startUp(launch);
    });
}

}  // namespace stallora::testing

// The cloud service of a test in its own process: started on a free loopback port over a database
// file, with the test keys and board, the cheapest password hash and a quiet log; and accounts
// made on a service (this one or the real program) through a client of the test's own, with a
// stored profile that holds a given progress.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cloud/cloud_client.h"
#include "game/config.h"
#include "game/globals.h"
#include "game/records.h"
#include "platform/net/http_client.h"
#include "server/service.h"
#include "common/service_config.h"
#include "common/test_keys.h"

namespace stallora::testing {

// Not started yet: `start("127.0.0.1", 0)` picks a free port.
inline std::unique_ptr<server::Service> newLocalService(const std::string& dbFile) {
    server::ServiceOptions options;
    options.hashCost = server::HashCost::Minimum;
    options.log = [](const std::string&) {};
    return std::make_unique<server::Service>(testServiceConfig(dbFile), options);
}

// The game's address of a service on this machine's loopback port.
inline std::string serviceUrl(int port) { return "http://127.0.0.1:" + std::to_string(port) + "/g"; }

// The Facebook app ids of both editions a test's game is configured with.
inline constexpr const char* kFacebookAppId = "123456789012345";
inline constexpr const char* kFacebookZarvikAppId = "543210987654321";

// A configuration that points the game at the service at `baseUrl`, with the test keys, board and
// Facebook app ids; everything else as a new configuration has it.
inline game::Config serviceGameConfig(const std::string& baseUrl) {
    return {.cloudUrl = baseUrl,
            .accessKey = kCloudAccessKey,
            .secretKey = kCloudSecretKey,
            .leaderboardId = kCloudBoard,
            .facebookAppId = kFacebookAppId,
            .facebookZarvikAppId = kFacebookZarvikAppId};
}

// The run's flags hold the test keys, as the game's start-up sets them from its configuration.
inline void useTestKeys() {
    game::globals().NIMBRA_Access_Key = kCloudAccessKey;
    game::globals().NIMBRA_Secret_Key = kCloudSecretKey;
}

// What a progress on the server holds.
struct ServerProgress {
    long long totalScore = 0;
    long long points = 0;
    long long highScore = 0;
    std::vector<std::string> flags;  // store and level flags set to "1": "store_wok", "level3"
};

// Waits (bounded) until the condition holds, moving whatever carries the requests.
using WaitFor = std::function<bool(const std::function<bool()>&)>;

// Registers an account with `registration`, logs it in and backs this progress up into its
// profile; its user id.
inline std::string accountOnService(platform::net::HttpClient& http, const std::string& baseUrl,
                                    const game::Record& registration, const ServerProgress& progress,
                                    const WaitFor& waitFor) {
    cloud::CloudClient setup(http, baseUrl);
    std::vector<cloud::CloudEvent> events;
    setup.init(kCloudAccessKey, kCloudSecretKey, [&](const cloud::CloudEvent& e) { events.push_back(e); });
    setup.registerUser(registration);
    EXPECT_TRUE(waitFor([&] { return events.size() >= 1; }));
    std::string userId = events.at(0).response.size() > 6 ? events[0].response.substr(6) : "";
    setup.login({{"type", "user"}, {"userId", userId}});
    EXPECT_TRUE(waitFor([&] { return events.size() >= 2; }));
    game::Record backup = game::getBackupParam(game::newSettingsRecord(), game::newStoreRecord());
    backup["totalScore"] = progress.totalScore;
    backup["point"] = progress.points;
    backup["highScore"] = progress.highScore;
    for (const auto& flag : progress.flags) backup[flag] = 1;
    setup.updateProfile(backup);
    EXPECT_TRUE(waitFor([&] { return events.size() >= 3; }));
    EXPECT_EQ(events.at(2).response.rfind("done", 0), 0u) << events[2].response << events[2].error;
    return userId;
}

}  // namespace stallora::testing

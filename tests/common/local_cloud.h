// The local cloud service as a player's machine runs it: the real build/server/stallora-cloud
// program on a free loopback port, over a database in a temporary folder, with its admin
// commands. The game's configuration, keys and shared cloud client are pointed at it, and
// accounts are made on it through a client of the test's own. The folder's test binary compiles
// tests/server/child_process.cpp in (see its cloud_process.cpp).
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cloud/cloud_client.h"
#include "game/config.h"
#include "game/globals.h"
#include "game/records.h"
#include "platform/net/curl_http_client.h"
#include "platform/net/http_client.h"
#include "platform/runtime.h"
#include "server/child_process.h"
#include "storage/temp_folder.h"
#include "common/network_wait.h"
#include "common/service_accounts.h"
#include "common/test_keys.h"

namespace stallora::testing {

// The game's configuration with no service to reach: the probe finds nothing listening.
inline void pointGameNowhere() {
    game::Config c = game::config();
    c.cloudUrl = "http://127.0.0.1:1/g";
    c.probeHost = "127.0.0.1";
    c.probePort = 1;
    game::setConfig(c);
    cloud::configureCloud(c.cloudUrl, false);
}

class LocalCloud {
public:
    LocalCloud() {
        std::ofstream(configPath()) << nlohmann::json{
            {"cloud", {{"url", "http://127.0.0.1:8787/g"}, {"accessKey", kCloudAccessKey}, {"secretKey", kCloudSecretKey}}},
            {"leaderboardId", kCloudBoard}}.dump();
        process_ = std::make_unique<server::testing::CloudProcess>(configPath(), dbPath());
    }

    int port() const { return process_->port(); }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port()) + "/g"; }

    // One admin command on the running service's database ("discount", "add", ...).
    server::testing::ProgramResult admin(std::vector<std::string> args) const {
        args.insert(args.end(), {"--config", configPath(), "--db", dbPath()});
        return server::testing::runProgram(args);
    }

    // The game's configuration, keys and shared client now talk to this service.
    void pointGameAtIt() const {
        game::Config c = game::config();
        c.cloudUrl = baseUrl();
        c.accessKey = kCloudAccessKey;
        c.secretKey = kCloudSecretKey;
        c.probeHost = "127.0.0.1";
        c.probePort = port();
        c.leaderboardId = kCloudBoard;
        game::setConfig(c);
        game::globals().NIMBRA_Access_Key = kCloudAccessKey;
        game::globals().NIMBRA_Secret_Key = kCloudSecretKey;
        cloud::configureCloud(baseUrl(), false);
    }

    // A new account whose stored profile holds these figures; its user id.
    std::string newAccount(platform::Runtime& rt, long long totalScore, long long points, long long highScore) {
        return accountOnService(http_, baseUrl(),
                                {{"type", "user"}, {"displayName", "Shop Tester"}, {"email", ""}, {"fbusername", ""}},
                                {.totalScore = totalScore, .points = points, .highScore = highScore},
                                [&](const std::function<bool()>& done) { return pollGameUntil(rt, done, &http_); });
    }

    // The profile the service keeps for a user id (its first element), or null.
    nlohmann::json profile(platform::Runtime& rt, const std::string& userId) {
        std::vector<cloud::CloudEvent> events;
        cloud::CloudClient client(http_, baseUrl());
        client.init(kCloudAccessKey, kCloudSecretKey, [&](const cloud::CloudEvent& e) { events.push_back(e); });
        client.login({{"type", "user"}, {"userId", userId}});
        EXPECT_TRUE(pollGameUntil(rt, [&] { return events.size() >= 1; }, &http_));
        client.getProfile(userId);
        EXPECT_TRUE(pollGameUntil(rt, [&] { return events.size() >= 2; }, &http_));
        auto list = nlohmann::json::parse(events.at(1).response, nullptr, false);
        return list.is_array() && !list.empty() ? list[0] : nlohmann::json();
    }

private:
    std::string configPath() const { return (dir_.path() / "stallora.json").string(); }
    std::string dbPath() const { return (dir_.path() / "cloud.db").string(); }

    TempFolder dir_;
    std::unique_ptr<server::testing::CloudProcess> process_;
    platform::net::CurlHttpClient http_{platform::net::HttpLimits{2'000, 5'000, 64 * 1024, 0}};
};

}  // namespace stallora::testing

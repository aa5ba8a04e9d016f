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

namespace stallora::testing {

inline constexpr const char* kCloudAccessKey = "0123456789abcdef0123456789abcdef01234567";
inline constexpr const char* kCloudSecretKey = "fedcba9876543210fedcba9876543210fedcba98";
inline constexpr const char* kCloudBoard = "0123456789abcdef01234567";

// Steps the runtime and polls the game's shared HTTP client (and `more`) until `done` holds,
// a bounded number of rounds; game time moves only as the loop's frames of 0 ms.
inline bool pollGameUntil(platform::Runtime& rt, const std::function<bool()>& done,
                          platform::net::CurlHttpClient* more = nullptr) {
    platform::net::HttpClient* shared = &platform::net::sharedHttpClient();
    for (int i = 0; i < 1500 && !done(); ++i) {
        for (platform::net::HttpClient* c : {shared, static_cast<platform::net::HttpClient*>(more)}) {
            if (!c) continue;
            if (c->pending() > 0) c->waitForActivity(10);
            c->poll();
        }
        rt.step(0);
    }
    return done();
}

// Whether the shared client has answers still to come.
inline bool gameNetworkIdle() { return platform::net::sharedHttpClient().pending() == 0; }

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
        std::vector<cloud::CloudEvent> events;
        cloud::CloudClient client(http_, baseUrl());
        client.init(kCloudAccessKey, kCloudSecretKey, [&](const cloud::CloudEvent& e) { events.push_back(e); });
        client.registerUser({{"type", "user"}, {"displayName", "Shop Tester"}, {"email", ""}, {"fbusername", ""}});
        EXPECT_TRUE(pollGameUntil(rt, [&] { return events.size() >= 1; }, &http_));
        std::string userId = events.at(0).response.size() > 6 ? events[0].response.substr(6) : "";
        client.login({{"type", "user"}, {"userId", userId}});
        EXPECT_TRUE(pollGameUntil(rt, [&] { return events.size() >= 2; }, &http_));
        game::Record backup = game::getBackupParam(game::newSettingsRecord(), game::newStoreRecord());
        backup["totalScore"] = totalScore;
        backup["point"] = points;
        backup["highScore"] = highScore;
        client.updateProfile(backup);
        EXPECT_TRUE(pollGameUntil(rt, [&] { return events.size() >= 3; }, &http_));
        EXPECT_EQ(events.at(2).response.rfind("done", 0), 0u) << events[2].response << events[2].error;
        return userId;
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

// A cloud service started in-process on a free loopback port, over a database in a fresh
// temporary folder, on a clock the test moves by hand; plus a peer that talks to it as the game.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game_peer.h"
#include "server/clock.h"
#include "server/service.h"

namespace stallora::server::testing {

inline constexpr const char* kAccessKey = "0123456789abcdef0123456789abcdef01234567";
inline constexpr const char* kSecretKey = "fedcba9876543210fedcba9876543210fedcba98";
inline constexpr const char* kBoard = "0123456789abcdef01234567";

// A fresh folder under the system's temporary folder, removed afterwards.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

ServiceConfig testConfig(const std::filesystem::path& db);

// Every row of every table but the sessions, as text: equal before and after means the request
// changed nothing that is kept.
std::string databaseSnapshot(const std::filesystem::path& db);

class CloudTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Registers an e-mail account and returns its user id.
    std::string registerEmail(const std::string& email, const std::string& password);
    // A registered account's user id and a session token for it.
    std::pair<std::string, std::string> loggedInAccount(const std::string& email,
                                                        const std::string& password = "secret1");
    // The first element of a profile answer, or null.
    nlohmann::json profileOf(const std::string& token, const std::string& userId);
    std::string snapshot() { return databaseSnapshot(dbPath()); }
    std::filesystem::path dbPath() const { return dir.path() / "cloud.db"; }
    std::vector<std::string> logLines();

    ThrottlePolicy throttlePolicy;  // tests may change it before SetUp runs the service
    TempDir dir;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::unique_ptr<Service> service;
    std::unique_ptr<GamePeer> peer;

private:
    std::mutex logMutex_;
    std::vector<std::string> log_;
};

}  // namespace stallora::server::testing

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

#include "common/service_config.h"
#include "common/test_keys.h"
#include "game_peer.h"
#include "server/clock.h"
#include "server/service.h"

namespace stallora::server::testing {

inline constexpr const char* kAccessKey = ::stallora::testing::kCloudAccessKey;
inline constexpr const char* kSecretKey = ::stallora::testing::kCloudSecretKey;
inline constexpr const char* kBoard = ::stallora::testing::kCloudBoard;
inline constexpr const char* kFacebookKey = ::stallora::testing::kFacebookTokenKey;

// A fresh folder under the system's temporary folder, removed afterwards.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Where a test keeps its data. SQLite: a file in the test's folder. PostgreSQL (the same tests,
// run again with STALLORA_TEST_BACKEND=postgresql and STALLORA_TEST_POSTGRES=URL): a fresh schema
// of that database, dropped afterwards.
class TestDatabase {
public:
    explicit TestDatabase(const std::filesystem::path& folder);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;
    const std::string& url() const { return url_; }
    bool postgres() const { return !schema_.empty(); }

private:
    std::string url_;
    std::string adminUrl_;
    std::string schema_;
};

// The backend these tests run against, and why they are skipped when it cannot be had.
bool testingPostgres();
// Empty when the backend is there; else why not (the caller skips).
std::string missingTestBackend();

ServiceConfig testConfig(const std::string& databaseUrl);
// The configuration file a stallora-cloud process of a test runs with: the test keys and board,
// and the given "server" section (none when null).
void writeProgramConfig(const std::filesystem::path& file, const nlohmann::json& server = nullptr);

// Every account, score and discount, as text: equal before and after means the request changed
// nothing that is kept (sessions and throttle counters are bookkeeping, left out).
std::string databaseSnapshot(const std::string& databaseUrl);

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
    std::string snapshot() { return databaseSnapshot(db->url()); }
    const std::string& dbUrl() const { return db->url(); }
    std::vector<std::string> logLines();
    // A second service on the same database, as another replica would be.
    std::unique_ptr<Service> startService();

    ThrottlePolicy throttlePolicy;  // tests may change it before SetUp runs the service
    std::vector<std::string> trustedProxies;  // likewise
    TempDir dir;
    std::unique_ptr<TestDatabase> db;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::unique_ptr<Service> service;
    std::unique_ptr<GamePeer> peer;

private:
    std::mutex logMutex_;
    std::vector<std::string> log_;
};

}  // namespace stallora::server::testing

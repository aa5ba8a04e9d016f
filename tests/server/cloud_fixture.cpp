#include "cloud_fixture.h"

#include <sqlite3.h>

#include <random>

namespace stallora::server::testing {

TempDir::TempDir() {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() /
            ("stallora-cloud-test-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

ServiceConfig testConfig(const std::filesystem::path& db) {
    ServiceConfig config;
    config.accessKey = kAccessKey;
    config.secretKey = kSecretKey;
    config.leaderboardId = kBoard;
    config.dbPath = db.string();
    return config;
}

std::string databaseSnapshot(const std::filesystem::path& db) {
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(handle);
        return "cannot open";
    }
    std::string out;
    for (const char* table : {"accounts", "profile_flags", "scores", "discounts"}) {
        out += std::string("[") + table + "]\n";
        std::string sql = std::string("SELECT * FROM ") + table + " ORDER BY 1, 2";
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(handle, sql.c_str(), -1, &st, nullptr);
        while (st && sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                const unsigned char* text = sqlite3_column_text(st, c);
                out += text ? reinterpret_cast<const char*>(text) : "NULL";
                out += '|';
            }
            out += '\n';
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(handle);
    return out;
}

void CloudTest::SetUp() {
    ServiceOptions options;
    options.clock = clock;
    options.hashCost = HashCost::Minimum;
    options.throttle = throttlePolicy;
    options.log = [this](const std::string& line) {
        std::lock_guard lock(logMutex_);
        log_.push_back(line);
    };
    service = std::make_unique<Service>(testConfig(dbPath()), options);
    ASSERT_TRUE(service->start("127.0.0.1", 0));
    peer = std::make_unique<GamePeer>(service->port(), kAccessKey, kSecretKey);
}

void CloudTest::TearDown() {
    peer.reset();
    if (service) service->stop();
}

std::string CloudTest::registerEmail(const std::string& email, const std::string& password) {
    Answer answer = peer->registerUser({{"email", email}, {"password", password}});
    EXPECT_EQ(answer.body.rfind("done", 0), 0u) << answer.body;
    return answer.body.size() > 6 ? answer.body.substr(6) : std::string{};
}

std::pair<std::string, std::string> CloudTest::loggedInAccount(const std::string& email,
                                                               const std::string& password) {
    std::string userId = registerEmail(email, password);
    std::string token = peer->loginToken(userId);
    EXPECT_FALSE(token.empty());
    return {userId, token};
}

nlohmann::json CloudTest::profileOf(const std::string& token, const std::string& userId) {
    Answer answer = peer->getProfile(token, userId);
    auto json = nlohmann::json::parse(answer.body, nullptr, false);
    if (!json.is_array() || json.empty()) return nullptr;
    return json[0];
}

std::vector<std::string> CloudTest::logLines() {
    std::lock_guard lock(logMutex_);
    return log_;
}

}  // namespace stallora::server::testing

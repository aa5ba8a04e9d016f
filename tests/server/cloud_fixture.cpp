#include "cloud_fixture.h"

#include <cstdlib>
#include <fstream>
#include <random>

#include "common/service_config.h"
#include "server/sql.h"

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

namespace {

std::string envText(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

bool testingPostgres() { return envText("STALLORA_TEST_BACKEND") == "postgresql"; }

std::string missingTestBackend() {
    if (testingPostgres() && envText("STALLORA_TEST_POSTGRES").empty()) {
        return "STALLORA_TEST_POSTGRES names no PostgreSQL server (.ci/run starts one)";
    }
    return {};
}

TestDatabase::TestDatabase(const std::filesystem::path& folder) {
    if (!testingPostgres()) {
        url_ = "sqlite:" + (folder / "cloud.db").string();
        return;
    }
    adminUrl_ = envText("STALLORA_TEST_POSTGRES");
    std::random_device random;
    schema_ = "test_" + std::to_string(random()) + "_" + std::to_string(random());
    openBackend(adminUrl_)->connect()->script("CREATE SCHEMA " + schema_);
    // Every connection of the service works in the test's own schema.
    url_ = adminUrl_ + (adminUrl_.find('?') == std::string::npos ? "?" : "&") +
           "options=-csearch_path%3D" + schema_;
}

TestDatabase::~TestDatabase() {
    if (schema_.empty()) return;
    try {
        openBackend(adminUrl_)->connect()->script("DROP SCHEMA " + schema_ + " CASCADE");
    } catch (const SqlError&) {
        // The server went away; nothing is left to tidy then.
    }
}

ServiceConfig testConfig(const std::string& databaseUrl) {
    return ::stallora::testing::testServiceConfig(databaseUrl);
}

void writeProgramConfig(const std::filesystem::path& file, const nlohmann::json& server) {
    nlohmann::json config = {
        {"cloud", {{"url", "http://127.0.0.1:8787/g"}, {"accessKey", kAccessKey}, {"secretKey", kSecretKey}}},
        {"leaderboardId", kBoard}};
    if (!server.is_null()) config["server"] = server;
    std::ofstream(file) << config.dump();
}

std::string databaseSnapshot(const std::string& databaseUrl) {
    auto db = openBackend(databaseUrl)->connect();
    std::string out;
    for (const char* table : {"accounts", "scores", "discounts"}) {
        out += std::string("[") + table + "]\n";
        SqlRows rows = db->query(std::string("SELECT * FROM ") + table + " ORDER BY 1, 2");
        for (std::size_t r = 0; r < rows.size(); ++r) {
            for (std::size_t c = 0; c < rows.columns(); ++c) {
                out += rows.isNull(r, c) ? "NULL" : rows.text(r, c);
                out += '|';
            }
            out += '\n';
        }
    }
    return out;
}

void CloudTest::SetUp() {
    if (std::string why = missingTestBackend(); !why.empty()) GTEST_SKIP() << why;
    db = std::make_unique<TestDatabase>(dir.path());
    service = startService();
    ASSERT_TRUE(service);
    peer = std::make_unique<GamePeer>(service->port(), kAccessKey, kSecretKey);
}

std::unique_ptr<Service> CloudTest::startService() {
    ServiceOptions options;
    options.clock = clock;
    options.hashCost = HashCost::Minimum;
    options.log = [this](const std::string& line) {
        std::lock_guard lock(logMutex_);
        log_.push_back(line);
    };
    ServiceConfig config = testConfig(db->url());
    config.throttle = throttlePolicy;
    config.trustedProxies = trustedProxies;
    auto started = std::make_unique<Service>(config, options);
    if (!started->start("127.0.0.1", 0)) return nullptr;
    return started;
}

void CloudTest::TearDown() {
    peer.reset();
    if (service) service->stop();
    service.reset();
    db.reset();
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

// What an operator asks of a running service: whether it lives and whether it is ready (its
// database answering), and why it cannot listen where it was told to.
#include <unistd.h>

#include <future>

#include "cloud_fixture.h"
#include "downloader.h"
#include "server/secrets.h"
#include "server/sql.h"
#include "server/store.h"

namespace stallora::server::testing {
namespace {

using Readiness = CloudTest;

TEST_F(Readiness, LivezIsTheProcessHealthIsTheDatabaseToo) {
    EXPECT_EQ(peer->get("/livez").status, 200);
    // A HEAD gets the head alone, so a checker that asks with HEAD reads no stray body.
    Downloader probe(service->port());
    ASSERT_TRUE(probe.send("HEAD /health HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n"));
    std::string head = probe.readToEnd();
    EXPECT_EQ(head.rfind("HTTP/1.1 200", 0), 0u) << head;
    EXPECT_NE(head.find("Content-Length: 2\r\n"), std::string::npos) << head;
    EXPECT_EQ(head.substr(head.find("\r\n\r\n") + 4), "");
    Answer health = peer->get("/health");
    EXPECT_EQ(health.status, 200);
    EXPECT_EQ(health.body, "ok");
    // Its reads fail (here: the table it reads is gone): the process still lives, but it is
    // not ready; once they work again, neither is it refused.
    auto admin = openBackend(dbUrl())->connect();
    admin->script("ALTER TABLE accounts RENAME TO accounts_away");
    Answer broken = peer->get("/health");
    EXPECT_EQ(broken.status, 503);
    EXPECT_EQ(broken.body.rfind("fail: ", 0), 0u) << broken.body;
    EXPECT_EQ(peer->get("/livez").status, 200);
    admin->script("ALTER TABLE accounts_away RENAME TO accounts");
    EXPECT_EQ(peer->get("/health").status, 200);
}

// A full disk (here: a table a write needs is gone) still answers reads but fails writes: not
// ready until a write lands again.
TEST_F(Readiness, HealthFailsWhileWritesFail) {
    std::string userId = registerEmail("cook@stall.hk", "Sesame99");
    auto admin = openBackend(dbUrl())->connect();
    admin->script("ALTER TABLE sessions RENAME TO sessions_away");
    EXPECT_EQ(peer->login(userId).status, 500);
    Answer health = peer->get("/health");
    EXPECT_EQ(health.status, 503);
    EXPECT_EQ(health.body, "fail: the database refuses writes");
    admin->script("ALTER TABLE sessions_away RENAME TO sessions");
    EXPECT_EQ(peer->login(userId).status, 200);
    EXPECT_EQ(peer->get("/health").status, 200);
}

TEST_F(Readiness, ListeningFailuresSayWhyAndLocalhostIsAnAddress) {
    ServiceOptions options;
    options.clock = clock;
    options.log = [](const std::string&) {};
    struct Case {
        std::string host;
        int port;
        std::string why;  // empty: it listens
    } cases[] = {
        {"127.0.0.1", service->port(), "in use"},
        {"10.255.255.1", 0, "not one of this machine's"},
        {"no-such-host.invalid", 0, "cannot resolve"},
        {"localhost", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        Service other(testConfig(dbUrl()), options);
        std::string why;
        bool listening = other.start(c.host, c.port, &why);
        EXPECT_EQ(listening, c.why.empty());
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        if (listening) {
            EXPECT_EQ(GamePeer(other.port(), kAccessKey, kSecretKey).get("/livez").status, 200);
        }
    }
}

// What a scraper reads: requests by call and outcome, their latency, connections, throttle
// refusals, the writer's batches, dropped log lines and database errors, in Prometheus' format.
class Scraped : public CloudTest {
protected:
    void SetUp() override {
        throttlePolicy.accountAddressFailures = {2, 60'000};
        CloudTest::SetUp();
    }
};

TEST_F(Scraped, MetricsCountEachCallByOutcome) {
    ASSERT_TRUE(service->startMetrics("127.0.0.1", 0));
    std::string userId = registerEmail("cook@stall.hk", "Sesame99");
    std::string token = peer->loginToken(userId);
    peer->getProfile(token, userId);
    peer->getProfile(token, userId);
    peer->updateProfile(token, {{"points", "10"}});
    GamePeer(service->port(), kAccessKey, "wrong").leaderboards(token);
    for (int i = 0; i < 3; ++i) peer->registerUser({{"email", "cook@stall.hk"}, {"password", "wrong-one"}});
    GamePeer scraper(service->metricsPort(), kAccessKey, kSecretKey);
    Answer metrics = scraper.get("/metrics");
    ASSERT_EQ(metrics.status, 200);
    for (std::string expected : {"stallora_requests_total{call=\"getProfile\",outcome=\"answered\"} 2\n",
                                 "stallora_requests_total{call=\"-\",outcome=\"refused\"} 1\n",
                                 "stallora_requests_total{call=\"registerUser\",outcome=\"throttled\"} 1\n",
                                 "stallora_request_duration_seconds_count{call=\"getProfile\"} 2\n",
                                 "stallora_request_duration_seconds_bucket{call=\"getProfile\",le=\"+Inf\"} 2\n",
                                 "# TYPE stallora_request_duration_seconds histogram\n",
                                 "stallora_throttle_refusals_total 1\n", "stallora_log_lines_dropped_total 0\n",
                                 "stallora_database_errors_total 0\n", "stallora_open_connections "}) {
        EXPECT_NE(metrics.body.find(expected), std::string::npos) << expected << "\n" << metrics.body;
    }
    EXPECT_EQ(metrics.body.find("stallora_group_commit_batch_size_count 0\n"), std::string::npos) << "writes were batched";
    EXPECT_EQ(scraper.get("/g/get.php?mode=leaderboards").status, 404) << "the metrics listener serves nothing else";
}

// Each request's line says how it ended and, for a call with a session, names the account by
// its tag (the user id itself signs in, so it never appears), which the commands take as USER.
TEST_F(Scraped, LogLinesSayTheOutcomeAndTheAccount) {
    std::string userId = registerEmail("cook@stall.hk", "Sesame99");
    std::string token = peer->loginToken(userId);
    peer->getProfile(token, userId);
    GamePeer(service->port(), kAccessKey, "wrong").leaderboards(token);
    for (int i = 0; i < 3; ++i) peer->registerUser({{"email", "cook@stall.hk"}, {"password", "wrong-one"}});
    peer.reset();
    service->stop();
    std::string tag = accountLogTag(userId);
    auto lineWith = [&](const std::string& fragment) {
        for (const std::string& line : logLines()) {
            if (line.find(fragment) != std::string::npos) return line;
        }
        return std::string();
    };
    EXPECT_NE(lineWith(" getProfile 200 answered " + tag + " "), "");
    EXPECT_NE(lineWith(" login 200 answered " + tag + " "), "");
    EXPECT_NE(lineWith(" 401 refused \"wrong or missing service keys\" - "), "");
    EXPECT_NE(lineWith(" registerUser 429 throttled \"too many attempts"), "");
    for (const std::string& line : logLines()) EXPECT_EQ(line.find(userId), std::string::npos) << line;
    EXPECT_EQ(service->store().findAccountByLogTag(tag), userId);
}

// After the PostgreSQL server restarts, every pooled connection is dead: a read runs again on a
// fresh connection and the writer reconnects, so no request fails for it.
TEST_F(Readiness, ConnectionsTheDatabaseDroppedAreMadeAgain) {
    if (!db->postgres()) GTEST_SKIP() << "PostgreSQL's connections";
    // A service of its own whose connections carry a name, so that only they are cut: other
    // tests share the PostgreSQL server.
    std::string name = "stallora_reconnect_" + std::to_string(::getpid());
    ServiceOptions options;
    options.clock = clock;
    options.hashCost = HashCost::Minimum;
    options.log = [](const std::string&) {};
    Service own(testConfig(dbUrl() + "&application_name=" + name), options);
    ASSERT_TRUE(own.start("127.0.0.1", 0));
    GamePeer client(own.port(), kAccessKey, kSecretKey);
    std::string userId = client.registerUser({{"email", "cook@stall.hk"}, {"password", "Sesame99"}}).body.substr(6);
    std::string token = client.loginToken(userId);
    // Several at once, so each event loop's thread has a connection in the pool.
    auto readsAtOnce = [&] {
        std::vector<std::future<int>> reads;
        for (int i = 0; i < 8; ++i) {
            reads.push_back(std::async(std::launch::async, [&] {
                return GamePeer(own.port(), kAccessKey, kSecretKey).leaderboards(token).status;
            }));
        }
        std::vector<int> statuses;
        for (auto& read : reads) statuses.push_back(read.get());
        return statuses;
    };
    readsAtOnce();
    // What a restart of the server does to the service's connections.
    auto admin = openBackend(dbUrl())->connect();
    SqlRows cut = admin->query("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE application_name = $1", {name});
    EXPECT_GE(cut.size(), 2u) << "the writer's and a reader's at least";
    for (int status : readsAtOnce()) EXPECT_EQ(status, 200);
    EXPECT_EQ(client.updateProfile(token, {{"points", "10"}}).status, 200);
    EXPECT_EQ(client.get("/health").status, 200);
    own.stop();
}

}  // namespace
}  // namespace stallora::server::testing

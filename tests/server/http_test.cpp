// The HTTP layer as a slow, large or greedy client meets it: request parsing on plain buffers,
// deadlines that cut a trickling head, body caps enforced while reading, keep-alive without a
// small cap, and a cap on connections per address.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <future>
#include <mutex>
#include <thread>

#include "cloud_fixture.h"
#include "server/http_request_reader.h"
#include "server/sql.h"

namespace stallora::server::testing {
namespace {

using State = RequestReader::State;

TEST(HttpParsing, RequestsFromPlainBuffers) {
    HttpLimits limits;
    limits.maxHeadBytes = 512;
    limits.maxBodyBytes = 64;
    std::string bigChunks = "POST /g/x HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: chunked\r\n\r\n";
    for (int i = 0; i < 5; ++i) bigChunks += "20\r\n" + std::string(32, 'x') + "\r\n";
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<State> states;
        int failure = 0;
    };
    const std::vector<Case> cases = {
        {"one GET", "GET /health HTTP/1.1\r\nHost: a\r\n\r\n", {State::Done}},
        {"two pipelined", "GET /a HTTP/1.1\r\nHost: a\r\n\r\nPOST /b HTTP/1.1\r\nHost: a\r\nContent-Length: 3\r\n\r\nx=1",
         {State::Done, State::Done}},
        {"chunked within the cap", "POST /b HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nx=1\r\n0\r\n\r\n", {State::Done}},
        {"head not finished", "GET /health HTTP/1.1\r\nHost: a\r\n", {State::ReadingHead}},
        {"body not finished", "POST /b HTTP/1.1\r\nHost: a\r\nContent-Length: 10\r\n\r\nabc", {State::ReadingBody}},
        {"Content-Length over the cap", "POST /b HTTP/1.1\r\nHost: a\r\nContent-Length: 65\r\n\r\n", {State::Failed}, 413},
        {"chunks over the cap", bigChunks, {State::Failed}, 413},
        {"head over the cap", "GET / HTTP/1.1\r\nX: " + std::string(600, 'a') + "\r\n\r\n", {State::Failed}, 431},
        {"garbage", "HELLO\r\n\r\n", {State::Failed}, 400},
        {"unknown coding", "POST /b HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: gzip\r\n\r\n", {State::Failed}, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto parsed = parseRequestStream(c.bytes, limits);
        ASSERT_EQ(parsed.size(), c.states.size());
        for (std::size_t i = 0; i < parsed.size(); ++i) EXPECT_EQ(parsed[i].state, c.states[i]);
        if (c.failure) {
            EXPECT_EQ(parsed.back().failureStatus, c.failure);
        }
    }
    auto pipelined = parseRequestStream(cases[1].bytes, limits);
    EXPECT_EQ(pipelined[1].request.method, "POST");
    EXPECT_EQ(pipelined[1].request.body, "x=1");
    EXPECT_EQ(splitTarget("/g/get.php?mode=x&y=1"), std::make_pair(std::string("/g/get.php"), std::string("mode=x&y=1")));
}

TEST(HttpParsing, FedAByteAtATimeTheSameRequestComesOut) {
    const std::string bytes = "PUT /g/set_v4.php?mode=updateProfile HTTP/1.1\r\nHost: a\r\n"
                              "Authorization: Basic eDp5\r\nExpect: 100-continue\r\nContent-Length: 4\r\n\r\nab=c";
    RequestReader reader(HttpLimits{});
    std::string pending;
    for (char c : bytes) {
        pending += c;
        pending.erase(0, reader.feed(pending));
    }
    ASSERT_EQ(reader.state(), State::Done);
    EXPECT_TRUE(reader.expectsContinue());
    EXPECT_EQ(reader.request().authorization, "Basic eDp5");
    EXPECT_EQ(reader.request().target, "/g/set_v4.php?mode=updateProfile");
    EXPECT_EQ(reader.request().body, "ab=c");
}

// A plain TCP connection to the service, for clients no HTTP library would be.
class RawClient {
public:
    explicit RawClient(int port) : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
        connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        timeval wait{5, 0};  // no test waits longer for the service to answer or hang up
        setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    }
    ~RawClient() { close(fd_); }
    bool connected() const { return connected_; }
    bool send(const std::string& bytes) {
        return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    // What arrives until the service closes (or the wait runs out: then timedOut()).
    std::string readToEnd() {
        std::string all;
        char buffer[4096];
        for (;;) {
            ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
            // A reset is the service hanging up too; only running out of the wait is not.
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) timedOut_ = true;
            if (n <= 0) return all;
            all.append(buffer, static_cast<std::size_t>(n));
        }
    }
    bool timedOut() const { return timedOut_; }
    // The first bytes that arrive.
    std::string readOnce() {
        char buffer[4096];
        ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
        return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
    }

private:
    int fd_;
    bool connected_ = false;
    bool timedOut_ = false;
};

long residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

class HttpLayer : public CloudTest {
protected:
    void SetUp() override {
        if (std::string why = missingTestBackend(); !why.empty()) GTEST_SKIP() << why;
        db = std::make_unique<TestDatabase>(dir.path());
        ServiceConfig config = testConfig(db->url());
        config.http.headTimeoutMs = 400;
        config.http.maxConnectionsPerAddress = 24;
        ServiceOptions options;
        options.clock = clock;
        options.hashCost = HashCost::Minimum;
        options.log = [](const std::string&) {};
        service = std::make_unique<Service>(config, options);
        ASSERT_TRUE(service->start("127.0.0.1", 0));
        peer = std::make_unique<GamePeer>(service->port(), kAccessKey, kSecretKey);
    }
};

TEST_F(HttpLayer, TricklingHeadsNeitherStallOthersNorOutliveTheirDeadline) {
    std::vector<std::unique_ptr<RawClient>> tricklers;
    for (int i = 0; i < 16; ++i) {
        tricklers.push_back(std::make_unique<RawClient>(service->port()));
        ASSERT_TRUE(tricklers.back()->connected());
        ASSERT_TRUE(tricklers.back()->send("GET /health HTTP/1.1\r\nX-Slow: 1\r\n"));
    }
    // While sixteen heads hang unfinished, another client is answered at once (within the
    // second this client waits).
    httplib::Client quick("127.0.0.1", service->port());
    quick.set_read_timeout(1, 0);
    auto health = quick.Get("/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->body, "ok");
    // Each trickler keeps sending lines, but its head's deadline runs from its first byte: the
    // service hangs up on it without an answer.
    for (auto& t : tricklers) t->send("X-More: 2\r\n");
    for (auto& t : tricklers) {
        EXPECT_EQ(t->readToEnd(), "");
        EXPECT_FALSE(t->timedOut());
    }
}

TEST_F(HttpLayer, AHugeChunkedBodyIsRefusedWhileItArrives) {
    RawClient client(service->port());
    ASSERT_TRUE(client.connected());
    long before = residentBytes();
    ASSERT_TRUE(client.send("POST /g/set_v3.php HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: chunked\r\n"
                            "Content-Type: application/x-www-form-urlencoded\r\n\r\n"));
    const std::string chunk = "100000\r\n" + std::string(0x100000, 'x') + "\r\n";  // 1 MiB
    std::size_t sent = 0;
    while (sent < 200u * 0x100000 && client.send(chunk)) sent += 0x100000;
    long grown = residentBytes() - before;
    EXPECT_LT(sent, 200u * 0x100000) << "the service read the whole body";
    EXPECT_LT(grown, 16L * 1024 * 1024);
    // And it goes on serving.
    EXPECT_EQ(peer->leaderboards("").status, 200);
}

TEST_F(HttpLayer, AnOversizedBodyIsAnsweredBeforeTheConnectionCloses) {
    RawClient client(service->port());
    ASSERT_TRUE(client.send("POST /g/set_v3.php HTTP/1.1\r\nHost: a\r\nContent-Length: 100000\r\n\r\n"));
    std::string answer = client.readToEnd();
    EXPECT_EQ(answer.rfind("HTTP/1.1 413", 0), 0u) << answer;
    EXPECT_NE(answer.find("fail: request body too large"), std::string::npos);
}

TEST_F(HttpLayer, OneConnectionCarriesManyRequests) {
    RawClient client(service->port());
    std::string requests;
    for (int i = 0; i < 300; ++i) requests += "GET /health HTTP/1.1\r\nHost: a\r\n\r\n";
    requests += "GET /health HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n";
    ASSERT_TRUE(client.send(requests));
    std::string answers = client.readToEnd();
    std::size_t count = 0;
    for (auto at = answers.find("HTTP/1.1 200"); at != std::string::npos; at = answers.find("HTTP/1.1 200", at + 1)) ++count;
    EXPECT_EQ(count, 301u);
}

TEST_F(HttpLayer, OneAddressHoldsOnlyItsShareOfConnections) {
    std::vector<std::unique_ptr<RawClient>> held;
    for (int i = 0; i < 24; ++i) {
        held.push_back(std::make_unique<RawClient>(service->port()));
        ASSERT_TRUE(held.back()->send("GET /health HTTP/1.1\r\nHost: a\r\n\r\n"));
    }
    for (auto& c : held) EXPECT_EQ(c->readOnce().rfind("HTTP/1.1 200", 0), 0u);  // and kept alive
    EXPECT_EQ(service->openConnections(), 24);
    RawClient oneTooMany(service->port());
    oneTooMany.send("GET /health HTTP/1.1\r\nHost: a\r\n\r\n");
    EXPECT_EQ(oneTooMany.readToEnd(), "");
    EXPECT_FALSE(oneTooMany.timedOut());
    // Once they go, there is room again (as soon as the service has seen them close).
    held.clear();
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    int status = 0;
    while (status != 200 && std::chrono::steady_clock::now() < until) status = peer->leaderboards("").status;
    EXPECT_EQ(status, 200);
}

TEST_F(HttpLayer, StoppingAnswersTheRequestsStillWaitingForTheDatabase) {
    auto [userId, token] = loggedInAccount("cook@stall.hk");
    peer.reset();  // no idle connection left to keep the service busy
    // Another client of the database holds the account's row: the backup waits for it.
    auto blocker = openBackend(db->url())->connect();
    blocker->beginWrite();
    blocker->query("UPDATE accounts SET points = points WHERE user_id = $1", {userId});
    auto backup = std::async(std::launch::async, [&, token = token] {
        GamePeer phone(service->port(), kAccessKey, kSecretKey);
        return phone.updateProfile(token, backupRecord("cook@stall.hk", "secret1", 1, 2, 3));
    });
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);  // a loaded machine may be slow to send it
    while (service->requestsInFlight() == 0 && std::chrono::steady_clock::now() < until) std::this_thread::yield();
    ASSERT_EQ(service->requestsInFlight(), 1);

    auto stopped = std::async(std::launch::async, [&] { service->stop(); });
    // The service waits for the backup rather than dropping it...
    EXPECT_EQ(stopped.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    blocker->commit();
    // ...and, once it has landed, answers it and stops.
    ASSERT_EQ(stopped.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    std::string got = backup.get().body;
    EXPECT_EQ(got.rfind("done", 0), 0u) << got;
}

TEST_F(HttpLayer, StoppingLetsAnAnswerBeingWrittenGoOutWhole) {
    // A file far larger than the sockets' buffers: its answer is still on its way when the stop
    // comes, and the stop waits for it rather than cutting it short.
    const std::size_t size = 16u << 20;
    std::filesystem::path site = dir.path() / "site";
    std::filesystem::create_directories(site);
    std::ofstream(site / "big.bin", std::ios::binary) << std::string(size, 'x');
    ServiceConfig config = testConfig(db->url());
    config.webDir = site.string();
    ServiceOptions options;
    options.clock = clock;
    options.log = [](const std::string&) {};
    Service web(config, options);
    ASSERT_TRUE(web.start("127.0.0.1", 0));
    RawClient client(web.port());
    ASSERT_TRUE(client.send("GET /big.bin HTTP/1.1\r\nHost: a\r\n\r\n"));
    std::string answer = client.readOnce();
    ASSERT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u);
    auto stopped = std::async(std::launch::async, [&] { web.stop(); });
    answer += client.readToEnd();
    EXPECT_FALSE(client.timedOut());
    ASSERT_EQ(stopped.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    std::size_t body = answer.find("\r\n\r\n");
    ASSERT_NE(body, std::string::npos);
    EXPECT_EQ(answer.size() - body - 4, size);
}

// Idle sockets cannot lock everyone out: one that has sent nothing gets a short deadline, and when
// the service is full the connection idle longest makes room for a new one.
TEST_F(HttpLayer, IdleConnectionsMakeRoomAndSilentOnesEndSoon) {
    ServiceConfig config = testConfig(db->url());
    config.http.maxConnections = 8;
    config.http.firstByteTimeoutMs = 60'000;
    Service full(config, {.clock = clock, .log = [](const std::string&) {}});
    ASSERT_TRUE(full.start("127.0.0.1", 0));
    std::vector<std::unique_ptr<RawClient>> idle;
    for (int i = 0; i < 8; ++i) {
        idle.push_back(std::make_unique<RawClient>(full.port()));
        // Admitted in this order, each idle from the moment it was.
        for (int spin = 0; spin < 200000 && full.openConnections() < i + 1; ++spin) std::this_thread::yield();
    }
    ASSERT_EQ(full.openConnections(), 8);
    RawClient newcomer(full.port());
    ASSERT_TRUE(newcomer.send("GET /livez HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n"));
    std::string answer = newcomer.readToEnd();
    EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << "a full service of idle sockets still serves: " << answer;
    EXPECT_EQ(idle.front()->readToEnd(), "");
    EXPECT_FALSE(idle.front()->timedOut()) << "the one idle longest was closed";

    config.http.maxConnections = 100;
    config.http.firstByteTimeoutMs = 100;
    Service quick(config, {.clock = clock, .log = [](const std::string&) {}});
    ASSERT_TRUE(quick.start("127.0.0.1", 0));
    RawClient silent(quick.port());
    EXPECT_EQ(silent.readToEnd(), "");
    EXPECT_FALSE(silent.timedOut()) << "a connection that says nothing is closed within its first-byte deadline";
    RawClient prompt(quick.port());
    ASSERT_TRUE(prompt.send("GET /livez HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n"));
    EXPECT_EQ(prompt.readToEnd().rfind("HTTP/1.1 200", 0), 0u);
}

TEST_F(HttpLayer, TheClientAddressComesFromXRealIpOnlyThroughATrustedProxy) {
    struct Case {
        std::vector<std::string> trusted;
        std::string loggedAddress;
    };
    for (const Case& c : {Case{{}, "127.0.0.1"}, Case{{"127.0.0.1"}, "203.0.113.7"}}) {
        SCOPED_TRACE(c.loggedAddress);
        std::vector<std::string> log;
        std::mutex logMutex;
        ServiceConfig config = testConfig(db->url());
        config.trustedProxies = c.trusted;
        ServiceOptions options;
        options.clock = clock;
        options.log = [&](const std::string& line) {
            std::lock_guard lock(logMutex);
            log.push_back(line);
        };
        Service front(config, options);
        ASSERT_TRUE(front.start("127.0.0.1", 0));
        RawClient client(front.port());
        ASSERT_TRUE(client.send("GET /health HTTP/1.1\r\nHost: a\r\nX-Real-IP: 203.0.113.7\r\nConnection: close\r\n\r\n"));
        EXPECT_EQ(client.readToEnd().rfind("HTTP/1.1 200", 0), 0u);
        front.stop();
        std::lock_guard lock(logMutex);
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find(" " + c.loggedAddress + " GET /health "), std::string::npos) << log[0];
    }
}

}  // namespace
}  // namespace stallora::server::testing

// One line per request, with what an operator needs and no password, token, key or user id.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <map>
#include <thread>

#include "cloud_fixture.h"
#include "server/request_log.h"

namespace stallora::server::testing {
namespace {

using RequestLog = CloudTest;

TEST_F(RequestLog, OneLinePerRequestWithoutSecrets) {
    Answer registration = peer->registerUser({{"email", "cook@stall.hk"}, {"password", "Sesame99"}});
    std::string userId = registration.body.substr(6);
    std::string token = peer->loginToken(userId);
    peer->updateProfile(token, backupRecord("cook@stall.hk", "Sesame99", 1, 2, 3));
    peer->getProfile(token, userId);
    peer->submitHighScore(token, kBoard, "12", "cook");
    peer->put("/g/set_v4.php?auth_token=" + token + "&mode=Sesame99");  // an unknown mode
    GamePeer(service->port(), kAccessKey, "wrong").leaderboards(token);
    peer.reset();
    service->stop();  // waits for the workers, so every line is written

    std::vector<std::string> lines = logLines();
    ASSERT_EQ(lines.size(), 7u);
    // The workers answer in parallel, so lines of back-to-back requests may swap places.
    auto countLines = [&](const std::string& fragment) {
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(fragment) != std::string::npos;
        });
    };
    for (const char* fragment : {" POST /g/set_v3.php registerUser 200 ", " POST /g/get.php login 200 ",
                                 " PUT /g/set_v4.php updateProfile 200 ", " PUT /g/set_v4.php - 400 ",
                                 " GET /g/get.php - 401 "}) {
        EXPECT_EQ(countLines(fragment), 1) << fragment;
    }
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        EXPECT_NE(line.find("127.0.0.1"), std::string::npos);
        EXPECT_NE(line.find("ms"), std::string::npos);
        for (const std::string& secret : {std::string("Sesame99"), token, userId,
                                          std::string(kAccessKey), std::string(kSecretKey)}) {
            EXPECT_EQ(line.find(secret), std::string::npos);
        }
    }
}

// The request threads only queue their lines; the log's own thread writes them. Once the log
// is gone, every line has reached the sink or been counted as dropped (a full queue drops, it
// never waits), each thread's in its order, and the sink is flushed after the last one.
TEST(BufferedLog, EveryLineOfEveryThreadArrivesInOrderOrIsCounted) {
    constexpr int kThreads = 4;
    constexpr int kLinesEach = 2000;
    for (std::size_t maxQueued : {std::size_t{65536}, std::size_t{1}, std::size_t{7}}) {
        SCOPED_TRACE(maxQueued);
        std::vector<std::string> written;  // touched by the log's thread only
        std::size_t writtenAtLastFlush = 0;
        std::uint64_t dropped = 0;
        std::atomic<int> firstDrops{0};
        {
            server::RequestLog log([&](const std::string& line) { written.push_back(line); },
                                   [&]() -> std::size_t {
                                       writtenAtLastFlush = written.size();
                                       return 0;
                                   },
                                   maxQueued, [&] { ++firstDrops; });
            std::vector<std::thread> threads;
            for (int t = 0; t < kThreads; ++t) {
                threads.emplace_back([&log, t] {
                    for (int i = 0; i < kLinesEach; ++i) log.add(std::to_string(t) + " " + std::to_string(i));
                });
            }
            for (auto& thread : threads) thread.join();
            // What is queued now still reaches the sink when the log goes.
            dropped = log.dropped();
        }
        ASSERT_EQ(written.size() + dropped, std::size_t{kThreads * kLinesEach});
        if (maxQueued == 65536) {
            EXPECT_EQ(dropped, 0u);
        }
        EXPECT_EQ(firstDrops, dropped > 0 ? 1 : 0) << "said once";
        EXPECT_EQ(writtenAtLastFlush, written.size());
        std::map<int, int> next;  // thread -> the lowest line it may send next
        for (const std::string& line : written) {
            int thread = std::stoi(line.substr(0, line.find(' ')));
            int index = std::stoi(line.substr(line.find(' ') + 1));
            ASSERT_GE(index, next[thread]) << line;
            next[thread] = index + 1;
        }
    }
}

// Standard output on a pipe nobody reads: adding never blocks, the lines that cannot go are
// counted, and the log still stops (the service answered 69,632 requests and then nothing,
// SIGTERM included, when its log waited for room).
TEST(BufferedLog, APipeNobodyReadsNeverHoldsUpALineOrTheStop) {
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    constexpr int kLines = 200'000;
    std::uint64_t dropped = 0;
    auto stopped = std::async(std::launch::async, [&] {
        server::DescriptorOutput output = server::descriptorOutput(pipeEnds[1], 50);
        server::RequestLog log(std::move(output.sink), std::move(output.flush), 1024);
        for (int i = 0; i < kLines; ++i) log.add("2027-01-01 00:00:00 127.0.0.1 GET /health - 200 0.01ms line " + std::to_string(i));
        dropped = log.dropped();
    });
    ASSERT_EQ(stopped.wait_for(std::chrono::seconds(30)), std::future_status::ready) << "adding or stopping hung";
    EXPECT_GT(dropped, 0u);
    // What did go out is whole lines from the start.
    std::string head(4096, '\0');
    ssize_t got = read(pipeEnds[0], head.data(), head.size());
    ASSERT_GT(got, 0);
    EXPECT_EQ(head.rfind("2027-01-01 00:00:00 127.0.0.1 GET /health - 200 0.01ms line 0\n", 0), 0u);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
}

}  // namespace
}  // namespace stallora::server::testing

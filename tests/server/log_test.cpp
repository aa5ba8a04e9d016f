// One line per request, with what an operator needs and no password, token, key or user id.
#include <algorithm>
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
// is gone, every line has reached the sink, each thread's in its order, and the sink is flushed
// after the last one: also when the queue holds a single line and adders must wait for room.
TEST(BufferedLog, EveryLineOfEveryThreadArrivesInOrderAndIsFlushedAtTheEnd) {
    constexpr int kThreads = 4;
    constexpr int kLinesEach = 2000;
    for (std::size_t maxQueued : {std::size_t{65536}, std::size_t{1}, std::size_t{7}}) {
        SCOPED_TRACE(maxQueued);
        std::vector<std::string> written;  // touched by the log's thread only
        std::size_t writtenAtLastFlush = 0;
        {
            server::RequestLog log([&](const std::string& line) { written.push_back(line); },
                                   [&] { writtenAtLastFlush = written.size(); }, maxQueued);
            std::vector<std::thread> threads;
            for (int t = 0; t < kThreads; ++t) {
                threads.emplace_back([&log, t] {
                    for (int i = 0; i < kLinesEach; ++i) log.add(std::to_string(t) + " " + std::to_string(i));
                });
            }
            for (auto& thread : threads) thread.join();
        }
        ASSERT_EQ(written.size(), std::size_t{kThreads * kLinesEach});
        EXPECT_EQ(writtenAtLastFlush, written.size());
        std::map<int, int> next;  // thread -> the line it must send next
        for (const std::string& line : written) {
            int thread = std::stoi(line.substr(0, line.find(' ')));
            int index = std::stoi(line.substr(line.find(' ') + 1));
            ASSERT_EQ(index, next[thread]) << line;
            ++next[thread];
        }
    }
}

}  // namespace
}  // namespace stallora::server::testing

// Two stallora-cloud processes on one PostgreSQL database, as two replicas behind a balancer:
// either answers any request of a player, and requests that reach both at the same moment still
// make one account of one address and grant the bonus once. Run by scripts/test-postgres.sh.
#include <future>
#include <latch>
#include <thread>

#include "child_process.h"
#include "cloud_fixture.h"
#include "server/sql.h"

namespace stallora::server::testing {
namespace {

class Replicas : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testingPostgres()) GTEST_SKIP() << "replicas share a PostgreSQL database (scripts/test-postgres.sh)";
        if (std::string why = missingTestBackend(); !why.empty()) GTEST_SKIP() << why;
        db = std::make_unique<TestDatabase>(dir.path());
        // Every registration here comes from 127.0.0.1.
        writeProgramConfig(dir.path() / "stallora.json",
                           {{"throttle", {{"addressRegistrations", {{"limit", 1000}, {"windowSeconds", 3600}}}}}});
        // Both start at once on an empty database: they take turns migrating it.
        auto start = [this] { return std::make_unique<CloudProcess>((dir.path() / "stallora.json").string(), db->url()); };
        auto first = std::async(std::launch::async, start);
        auto second = std::async(std::launch::async, start);
        a = first.get();
        b = second.get();
        peerA = std::make_unique<GamePeer>(a->port(), kAccessKey, kSecretKey);
        peerB = std::make_unique<GamePeer>(b->port(), kAccessKey, kSecretKey);
    }

    // One request to each replica, sent at the same moment from two threads.
    template <typename Send>
    std::pair<Answer, Answer> atOnce(Send send) {
        GamePeer toA(a->port(), kAccessKey, kSecretKey), toB(b->port(), kAccessKey, kSecretKey);
        std::latch ready(2);
        auto fire = [&](GamePeer& peer, int replica) {
            ready.arrive_and_wait();
            return send(peer, replica);
        };
        auto answerA = std::async(std::launch::async, fire, std::ref(toA), 0);
        auto answerB = std::async(std::launch::async, fire, std::ref(toB), 1);
        return {answerA.get(), answerB.get()};
    }

    std::int64_t accountsWithEmail(const std::string& email) {
        return openBackend(db->url())->connect()->query("SELECT COUNT(*) FROM accounts WHERE email = $1", {email}).integer(0, 0);
    }

    TempDir dir;
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<CloudProcess> a, b;
    std::unique_ptr<GamePeer> peerA, peerB;
};

bool startsWith(const Answer& answer, const char* prefix) { return answer.body.rfind(prefix, 0) == 0; }

TEST_F(Replicas, APlayerRegisteredThroughOneIsServedByTheOther) {
    EXPECT_EQ(peerB->leaderboards("").body, "[]");  // B has now built the empty board

    Answer registered = peerA->registerUser({{"email", "cook@stall.hk"}, {"password", "wok123"}});
    ASSERT_TRUE(startsWith(registered, "done")) << registered.body;
    std::string userId = registered.body.substr(6);
    // The account is known to B, with its password.
    EXPECT_EQ(peerB->registerUser({{"email", "cook@stall.hk"}, {"password", "wok123"}}).body.substr(6), userId);

    std::string token = peerB->loginToken(userId);
    ASSERT_FALSE(token.empty());
    Answer backup = peerB->updateProfile(token, backupRecord("cook@stall.hk", "wok123", 900, 1234, 5000, {"store_wok"}));
    ASSERT_TRUE(startsWith(backup, "done")) << backup.body;

    // A takes B's session and sees B's backup.
    auto profile = nlohmann::json::parse(peerA->getProfile(token, userId).body)[0];
    EXPECT_EQ(profile["points"], "1234");
    EXPECT_EQ(profile["highScore"], "900");
    EXPECT_EQ(profile["store_wok"], "1");

    ASSERT_TRUE(startsWith(peerA->submitHighScore(token, kBoard, "900", "Rilva"), "done"));
    // B's built board is stale now that A has changed it.
    auto board = nlohmann::json::parse(peerB->leaderboards(token).body);
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board[0]["username"], "Rilva");
    EXPECT_EQ(board[0]["value"], 900);
}

TEST_F(Replicas, RequestsReachingBothAtOnceMakeOneAccountAndGrantTheBonusOnce) {
    // Hashing a password takes long enough that both replicas look the address up before either
    // has written it: the race is run every round.
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        std::string email = "race" + std::to_string(round) + "@stall.hk";
        bool samePassword = round % 2 == 0;
        auto [viaA, viaB] = atOnce([&](GamePeer& peer, int replica) {
            std::string password = samePassword ? "wok123" : "wok12" + std::to_string(replica);
            return peer.registerUser({{"email", email}, {"password", password}});
        });
        EXPECT_EQ(accountsWithEmail(email), 1);
        if (samePassword) {
            // The later one signs in to the account the earlier one made.
            ASSERT_TRUE(startsWith(viaA, "done")) << viaA.body;
            ASSERT_TRUE(startsWith(viaB, "done")) << viaB.body;
            EXPECT_EQ(viaA.body.substr(6), viaB.body.substr(6));
        } else {
            // The later one is a known address with another password.
            EXPECT_NE(startsWith(viaA, "done"), startsWith(viaB, "done")) << viaA.body << " / " << viaB.body;
            EXPECT_NE(startsWith(viaA, "erro"), startsWith(viaB, "erro")) << viaA.body << " / " << viaB.body;
        }

        std::string userId = (startsWith(viaA, "done") ? viaA : viaB).body.substr(6);
        std::string tokens[2] = {peerA->loginToken(userId), peerB->loginToken(userId)};
        auto [bonusA, bonusB] = atOnce([&](GamePeer& peer, int replica) {
            return peer.updateBonusProfile(tokens[replica], "10000");
        });
        EXPECT_NE(startsWith(bonusA, "done"), startsWith(bonusB, "done")) << bonusA.body << " / " << bonusB.body;
        EXPECT_NE(startsWith(bonusA, "erro"), startsWith(bonusB, "erro")) << bonusA.body << " / " << bonusB.body;
        auto profile = nlohmann::json::parse(peerA->getProfile(tokens[0], userId).body)[0];
        EXPECT_EQ(profile["bonus_10000"], "1");
        EXPECT_EQ(profile["points"], "10000");
    }
}

TEST_F(Replicas, WrongPasswordsThroughEitherReplicaCountTogether) {
    ASSERT_TRUE(startsWith(peerA->registerUser({{"email", "cook@stall.hk"}, {"password", "wok123"}}), "done"));
    for (int guess = 0; guess < 5; ++guess) {
        GamePeer& peer = guess % 2 ? *peerB : *peerA;
        EXPECT_TRUE(startsWith(peer.registerUser({{"email", "cook@stall.hk"}, {"password", "guess" + std::to_string(guess)}}), "erro"));
    }
    for (GamePeer* peer : {peerA.get(), peerB.get()}) {
        Answer locked = peer->registerUser({{"email", "cook@stall.hk"}, {"password", "wok123"}});
        EXPECT_EQ(locked.status, 429);
        EXPECT_TRUE(startsWith(locked, "fail: too many attempts")) << locked.body;
    }
}

// Guesses and registrations sent at the same moment through both replicas: the count is taken in
// the database before the password's hash, so both together let no more through than the limit.
TEST_F(Replicas, AttemptsSentAtOnceThroughBothGetNoMoreThanTheLimit) {
    ASSERT_TRUE(startsWith(peerA->registerUser({{"email", "cook@stall.hk"}, {"password", "wok123"}}), "done"));
    constexpr int kGuesses = 40;
    std::latch ready(kGuesses);
    std::vector<std::future<Answer>> sent;
    for (int i = 0; i < kGuesses; ++i) {
        const int port = i % 2 ? b->port() : a->port();
        sent.push_back(std::async(std::launch::async, [&ready, port, i] {
            GamePeer peer(port, kAccessKey, kSecretKey);
            ready.arrive_and_wait();
            return peer.registerUser({{"email", "cook@stall.hk"}, {"password", "guess" + std::to_string(i)}});
        }));
    }
    int tried = 0, throttled = 0;
    for (auto& answer : sent) {
        Answer got = answer.get();
        tried += startsWith(got, "erro");
        throttled += got.status == 429;
    }
    EXPECT_LE(tried, 5) << "passwords checked beyond the account's limit of 5";
    EXPECT_EQ(tried + throttled, kGuesses);
    EXPECT_EQ(peerB->registerUser({{"email", "cook@stall.hk"}, {"password", "wok123"}}).status, 429);
}

}  // namespace
}  // namespace stallora::server::testing

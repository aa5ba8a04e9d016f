// What an operator does to accounts while the service runs: end an account's sessions, ban it,
// take its scores off the board. The commands run as stallora-cloud runs them, on a store of
// their own over the same database, as another process would; every replica sees the change
// within a second.
#include <sstream>

#include "cloud_fixture.h"
#include "server/admin.h"
#include "server/store.h"

namespace stallora::server::testing {
namespace {

class Operator : public CloudTest {
protected:
    // The command's exit status; its output in `out` and `err`.
    int run(const std::vector<std::string>& words) {
        Store separate(dbUrl());
        out.str("");
        err.str("");
        return runAdmin(words, separate, kBoard, out, err);
    }
    bool onBoard(const std::string& token, const std::string& name) {
        return peer->leaderboards(token).body.find("\"" + name + "\"") != std::string::npos;
    }
    std::ostringstream out, err;
};

TEST_F(Operator, RevokedSessionsAreRefusedByEveryReplicaWithinASecond) {
    auto [userId, token] = loggedInAccount("cook@stall.hk");
    auto other = startService();
    GamePeer throughOther(other->port(), kAccessKey, kSecretKey);
    // Both replicas have seen the token work.
    ASSERT_EQ(peer->getProfile(token, userId).status, 200);
    ASSERT_EQ(throughOther.getProfile(token, userId).status, 200);

    ASSERT_EQ(run({"sessions", "revoke", "cook@stall.hk"}), 0) << err.str();
    EXPECT_EQ(out.str(), "revoked the sessions of " + userId + "\n");
    clock->advance(Store::kSessionRecheckMs);
    EXPECT_EQ(peer->getProfile(token, userId).status, 403);
    EXPECT_EQ(throughOther.getProfile(token, userId).status, 403);
    // The account stays: it logs in again with its user id.
    std::string fresh = peer->loginToken(userId);
    EXPECT_EQ(peer->getProfile(fresh, userId).status, 200);

    ASSERT_EQ(run({"sessions", "revoke", userId}), 0);
    EXPECT_EQ(run({"sessions", "revoke", userId}), 0);
    EXPECT_EQ(out.str(), "no sessions to revoke for " + userId + "\n");
    other->stop();
}

TEST_F(Operator, ABannedAccountLeavesTheBoardAndIsRefused) {
    auto [flooder, token] = loggedInAccount("flood@stall.hk");
    auto [player, playerToken] = loggedInAccount("cook@stall.hk");
    ASSERT_EQ(peer->submitHighScore(token, kBoard, "1000000", "Flood").body.substr(0, 4), "done");
    ASSERT_EQ(peer->submitHighScore(playerToken, kBoard, "900", "Cook").body.substr(0, 4), "done");
    ASSERT_TRUE(onBoard(playerToken, "Flood"));

    ASSERT_EQ(run({"accounts", "ban", flooder}), 0) << err.str();
    EXPECT_EQ(out.str(), "banned " + flooder + "\n");
    EXPECT_FALSE(onBoard(playerToken, "Flood")) << "its scores leave the board at once";
    EXPECT_TRUE(onBoard(playerToken, "Cook"));
    clock->advance(Store::kSessionRecheckMs);
    EXPECT_EQ(peer->submitHighScore(token, kBoard, "1000000", "Flood").body.substr(0, 4), "fail");
    Answer login = peer->login(flooder);
    EXPECT_EQ(login.status, 403);
    EXPECT_NE(login.body.find("banned"), std::string::npos) << login.body;
    Answer signIn = peer->registerUser({{"email", "flood@stall.hk"}, {"password", "secret1"}});
    EXPECT_EQ(signIn.body.rfind("fail: this account is banned", 0), 0u) << signIn.body;
    EXPECT_FALSE(onBoard(playerToken, "Flood"));

    EXPECT_EQ(run({"accounts", "ban", "flood@stall.hk"}), 0);
    EXPECT_EQ(out.str(), "already banned: " + flooder + "\n");
}

TEST_F(Operator, RemovedScoresLeaveTheBoardAndTheAccountMaySubmitAgain) {
    auto [userId, token] = loggedInAccount("cook@stall.hk");
    ASSERT_EQ(peer->submitHighScore(token, kBoard, "5000", "Cook").body.substr(0, 4), "done");
    ASSERT_TRUE(onBoard(token, "Cook"));
    ASSERT_EQ(run({"leaderboard", "remove", userId}), 0) << err.str();
    EXPECT_FALSE(onBoard(token, "Cook"));
    EXPECT_EQ(peer->submitHighScore(token, kBoard, "700", "Cook").body.substr(0, 4), "done");
    EXPECT_NE(peer->leaderboards(token).body.find("700"), std::string::npos);
}

TEST_F(Operator, CommandsRefuseAnAccountThatIsNotThere) {
    for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
             {"sessions", "revoke", "nobody@stall.hk"}, {"accounts", "ban", "0123"}, {"leaderboard", "remove", "x"}}) {
        EXPECT_EQ(run(words), 1) << words[0];
        EXPECT_NE(err.str().find("no account"), std::string::npos) << err.str();
    }
    EXPECT_EQ(run({"accounts"}), 2);
    EXPECT_EQ(run({"sessions", "revoke"}), 2);
}

}  // namespace
}  // namespace stallora::server::testing

// Requests the service must refuse, each with a clear answer and nothing changed.
#include <functional>

#include "cloud_fixture.h"

namespace stallora::server::testing {
namespace {

// Each test sends requests the service should turn away and checks two things: the status, and
// that a snapshot() taken beforehand still matches afterwards. SetUp first gives one account a
// backup and a leaderboard score, so there is data that a wrongly accepted request could alter.
// The tests cover malformed or out-of-range requests, wrong service keys, and session tokens that
// are foreign, made up or expired. The last test marks the boundary: two calls that answer without
// a session.
class Refusals : public CloudTest {
protected:
    // The base SetUp runs first because peer, used for the calls below, comes from it. A failed
    // ASSERT here keeps the test body from running, so no test goes on without its data.
    void SetUp() override {
        CloudTest::SetUp();
        std::tie(userId, token) = loggedInAccount("cook@stall.hk", "wok123");
        // The three numbers include highScore 5 and points 6, and that "6" is what later checks
        // read back to show that the account kept its record.
        ASSERT_EQ(peer->updateProfile(token, backupRecord("cook@stall.hk", "wok123", 5, 6, 7, {"store_wok"}))
                      .body.substr(0, 4),
                  "done");
        // Numeric scores submitted by the refused requests are 99 or more, above this 5, so a
        // refusal cannot be put down to a lower score.
        ASSERT_EQ(peer->submitHighScore(token, kBoard, "5", "cook").body.substr(0, 4), "done");
    }
    std::string userId;
    std::string token;
};

struct RefusalCase {
    const char* name;
    // Takes the signed-in account's token and user id at call time, so the table's lambdas need no
    // captures; a row leaves unnamed the arguments it does not use.
    std::function<Answer(GamePeer&, const std::string& token, const std::string& userId)> send;
    int status;
};

// Used to step just past a limit: 101 bytes for a name limited to 100, 201 for an access token.
std::string longText(std::size_t bytes) { return std::string(bytes, 'x'); }

TEST_F(Refusals, EachBadRequestIsRefusedAndChangesNothing) {
    // Several rows pair a bad field with a good one, such as points "12abc" with highScore "900".
    // A service that stored fields as it read them would keep the 900 even though it answered 400,
    // and the snapshot check is there to catch that.
    const std::vector<RefusalCase> cases = {
        {"unknown path", [](GamePeer& p, auto&, auto&) { return p.get("/g/delete_all.php?mode=login"); }, 404},
        {"missing mode", [](GamePeer& p, auto& t, auto&) { return p.put("/g/set_v4.php?auth_token=" + t + "&points=1"); }, 400},
        {"unknown mode", [](GamePeer& p, auto& t, auto&) { return p.put("/g/set_v4.php?auth_token=" + t + "&mode=dropTables"); }, 400},
        {"mode of another script", [](GamePeer& p, auto& t, auto&) { return p.put("/g/set.php?auth_token=" + t + "&points=1&mode=updateProfile"); }, 400},
        {"wrong method", [](GamePeer& p, auto& t, auto&) { return p.post("/g/set_v4.php?mode=updateProfile", "auth_token=" + t + "&points=1"); }, 405},
        {"non-numeric score", [](GamePeer& p, auto& t, auto&) { return p.updateProfile(t, {{"points", "12abc"}, {"highScore", "900"}}); }, 400},
        {"score with a fraction", [](GamePeer& p, auto& t, auto&) { return p.updateProfile(t, {{"totalScore", "1.5"}}); }, 400},
        {"score too long to be a number", [](GamePeer& p, auto& t, auto&) { return p.updateProfile(t, {{"points", "9999999999999999999999"}}); }, 400},
        {"flag other than 0 or 1", [](GamePeer& p, auto& t, auto&) { return p.updateProfile(t, {{"store_wok2", "2"}, {"points", "1"}}); }, 400},
        {"unknown field", [](GamePeer& p, auto& t, auto&) { return p.updateProfile(t, {{"store_wok99", "1"}, {"points", "1"}}); }, 400},
        {"field given twice", [](GamePeer& p, auto& t, auto&) { return p.put("/g/set_v4.php?auth_token=" + t + "&points=1&points=2&mode=updateProfile"); }, 400},
        {"broken escape", [](GamePeer& p, auto& t, auto&) { return p.put("/g/set_v4.php?auth_token=" + t + "&points=%G1&mode=updateProfile"); }, 400},
        {"invalid UTF-8", [](GamePeer& p, auto& t, auto&) { return p.updateProfile(t, {{"fbusername", "caf\xC3"}, {"points", "1"}}); }, 400},
        {"overlong UTF-8", [](GamePeer& p, auto& t, auto&) { return p.updateProfile(t, {{"fbusername", "\xC0\xAF"}}); }, 400},
        {"NUL byte", [](GamePeer& p, auto& t, auto&) { return p.updateProfile(t, {{"fbusername", std::string("a\0b", 3)}}); }, 400},
        {"name over 100 bytes", [](GamePeer& p, auto& t, auto&) { return p.submitHighScore(t, kBoard, "99", longText(101)); }, 400},
        {"Chinese name over 100 characters", [](GamePeer& p, auto& t, auto&) {
             std::string name;
             // Each turn adds one valid three-byte UTF-8 character, so the name has 101 characters
             // in 303 bytes and cannot be refused for its encoding.
             for (int i = 0; i < 101; ++i) name += "\xE5\x90\x8D";
             return p.submitHighScore(t, kBoard, "99", name); }, 400},
        {"high score above what a level pays", [](GamePeer& p, auto& t, auto&) { return p.updateProfile(t, {{"highScore", "1000001"}}); }, 400},
        {"negative high score", [](GamePeer& p, auto& t, auto&) { return p.updateProfile(t, {{"highScore", "-5"}}); }, 400},
        {"credits above the cap", [](GamePeer& p, auto& t, auto&) { return p.updateProfile(t, {{"points", "1000000001"}}); }, 400},
        {"bonus credits above the cap", [](GamePeer& p, auto& t, auto&) { return p.updateBonusProfile(t, "1000000001"); }, 400},
        {"access token too long", [](GamePeer& p, auto&, auto&) { return p.registerUser({{"email", "a.fan"}, {"access_token", longText(201)}}); }, 400},
        {"registration name over 100 bytes", [](GamePeer& p, auto&, auto&) { return p.registerUser({{"username", longText(101)}, {"email", "new@stall.hk"}, {"password", "abcde"}}); }, 400},
        {"non-numeric high score", [](GamePeer& p, auto& t, auto&) { return p.submitHighScore(t, kBoard, "lots", "cook"); }, 400},
        {"high score without a name", [](GamePeer& p, auto& t, auto&) { return p.submitHighScore(t, kBoard, "99", ""); }, 400},
        {"unknown leaderboard", [](GamePeer& p, auto& t, auto&) { return p.submitHighScore(t, "ffffffffffffffffffffffff", "99", "cook"); }, 404},
        {"bonus without points", [](GamePeer& p, auto& t, auto&) { return p.updateBonusProfile(t, std::nullopt); }, 400},
        {"negative bonus", [](GamePeer& p, auto& t, auto&) { return p.updateBonusProfile(t, "-5"); }, 400},
        {"profile without user id", [](GamePeer& p, auto& t, auto&) { return p.get("/g/get.php?auth_token=" + t + "&mode=getProfile"); }, 400},
        {"body that is not a form", [](GamePeer& p, auto&, auto&) { return p.post("/g/set_v3.php?mode=registerUser", "{\"email\": \"x\"}"); }, 400},
        {"oversized body", [](GamePeer& p, auto&, auto&) { return p.post("/g/set_v3.php?mode=registerUser", "username=" + longText(100'000)); }, 413},
    };
    const std::string before = snapshot();
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        Answer answer = c.send(*peer, token, userId);
        EXPECT_EQ(answer.status, c.status) << answer.body;
        // The oversized request carries 100,009 bytes, "username=" and the filler, and only its
        // status and the snapshot are checked.
        if (answer.status != 413) {
            // Not one of the two refusals the game gives a meaning to.
            EXPECT_EQ(answer.body.substr(0, 6), "fail: ") << answer.body;
            // Keeps the reason short, so an answer cannot repeat a long input such as the 201-byte
            // token in full.
            EXPECT_LT(answer.body.size(), 100u);
        }
        // Compared after each case, so the trace names the request that changed something. The
        // baseline is not taken again, so one change also fails the cases after it.
        EXPECT_EQ(snapshot(), before);
    }
    // Still serving, and still holding the data.
    EXPECT_EQ(profileOf(token, userId)["points"], "6");
}

// The token, user id and password sent here are all valid, which leaves the keys as the only
// ground for refusal.
TEST_F(Refusals, WrongServiceKeysGet401AndChangeNothing) {
    // Covers no keys, each key right beside a wrong partner, the two swapped, and both joined by a
    // colon in the first place with the second empty.
    const std::vector<std::pair<std::string, std::string>> keys = {
        {"", ""},
        {kAccessKey, "fedcba9876543210fedcba9876543210fedcba99"},
        {"0123456789abcdef0123456789abcdef01234568", kSecretKey},
        {kSecretKey, kAccessKey},
        {std::string(kAccessKey) + ":" + kSecretKey, ""},
    };
    const std::string before = snapshot();
    for (const auto& [access, secret] : keys) {
        SCOPED_TRACE(access + ":" + secret);
        GamePeer stranger(service->port(), access, secret);
        // 999999 is well under the credit cap of 1000000000, so with the right keys this value
        // would be in range.
        EXPECT_EQ(stranger.updateProfile(token, {{"points", "999999"}}).status, 401);
        EXPECT_EQ(stranger.registerUser({{"email", "cook@stall.hk"}, {"password", "wok123"}}).status, 401);
        EXPECT_EQ(stranger.login(userId).status, 401);
        EXPECT_EQ(stranger.leaderboards(token).status, 401);
        EXPECT_EQ(stranger.getProfile(token, userId).status, 401);
    }
    // One comparison covers all 25 requests, five calls for each of five pairs.
    EXPECT_EQ(snapshot(), before);
}

TEST_F(Refusals, RequestWithoutAuthorizationHeaderIsRefused) {
    // The same request with the right keys is answered 200 without a session token, so the 401
    // below can only come from the empty keys.
    Answer answer = peer->get("/g/get.php?mode=leaderboards");
    EXPECT_EQ(answer.status, 200);
    GamePeer anonymous(service->port(), "", "");
    EXPECT_EQ(anonymous.get("/g/get.php?mode=leaderboards").status, 401);
}

TEST_F(Refusals, TokensOpenOnlyTheirOwnAccountAndOnlyUntilTheyExpire) {
    // The second account is made before the snapshot, so that its own rows do not count as a
    // change.
    auto [otherId, otherToken] = loggedInAccount("other@stall.hk");
    const std::string before = snapshot();

    // Another account's token, a made-up one, none at all.
    EXPECT_EQ(peer->getProfile(otherToken, userId).status, 403);
    // The 64-character token is well formed but was not issued by a login; the empty one stands
    // for a request with no session.
    for (const std::string& bad : {std::string(64, 'a'), std::string()}) {
        EXPECT_EQ(peer->getProfile(bad, userId).status, 403);
        EXPECT_EQ(peer->updateProfile(bad, {{"points", "1"}}).body.substr(0, 4), "fail");
        EXPECT_EQ(peer->updateBonusProfile(bad, "10000").body.substr(0, 4), "fail");
        EXPECT_EQ(peer->submitHighScore(bad, kBoard, "99999", "thief").body.substr(0, 4), "fail");
    }
    EXPECT_EQ(snapshot(), before);

    // Time moves only by these steps. At one millisecond short of the lifetime the token still
    // opens the profile, and at exactly the lifetime it is refused. The successful read in between
    // therefore does not extend the session.
    clock->advance(service->config().tokenLifetimeMs - 1);
    EXPECT_EQ(peer->getProfile(token, userId).status, 200);
    clock->advance(1);
    EXPECT_EQ(peer->getProfile(token, userId).status, 403);
    EXPECT_EQ(peer->updateProfile(token, {{"points", "1"}}).status, 403);
    EXPECT_EQ(snapshot(), before);
    // A new login opens it again.
    EXPECT_EQ(profileOf(peer->loginToken(userId), userId)["points"], "6");
}

// Only the session is optional here: peer still sends the right service keys, without which
// leaderboards is refused with 401.
TEST_F(Refusals, LeaderboardAndDiscountsNeedNoSession) {
    EXPECT_EQ(peer->leaderboards("").status, 200);
    EXPECT_EQ(peer->discounts("").status, 200);
}

}  // namespace
}  // namespace stallora::server::testing

// Guessing logins or passwords from one address is slowed down, in virtual time.
#include "cloud_fixture.h"
#include "server/throttle.h"

namespace stallora::server::testing {
namespace {

TEST(Throttle, LocksOutAfterTheFreeFailuresForADoublingWindow) {
    ManualClock clock;
    ThrottlePolicy policy;  // 5 free failures, then 1 s, 2 s, 4 s ...
    Throttle throttle(clock, policy);
    for (int i = 0; i < policy.freeFailures; ++i) {
        EXPECT_FALSE(throttle.lockedForMs("10.0.0.1"));
        throttle.recordFailure("10.0.0.1");
    }
    EXPECT_FALSE(throttle.lockedForMs("10.0.0.1"));
    throttle.recordFailure("10.0.0.1");
    EXPECT_EQ(throttle.lockedForMs("10.0.0.1"), 1000);
    EXPECT_FALSE(throttle.lockedForMs("10.0.0.2"));  // other addresses are not affected
    clock.advance(1000);
    EXPECT_FALSE(throttle.lockedForMs("10.0.0.1"));
    throttle.recordFailure("10.0.0.1");
    EXPECT_EQ(throttle.lockedForMs("10.0.0.1"), 2000);
    for (int i = 0; i < 40; ++i) throttle.recordFailure("10.0.0.1");
    EXPECT_EQ(throttle.lockedForMs("10.0.0.1"), policy.maxLockMs);

    // A success, or a quiet hour, starts afresh.
    throttle.recordSuccess("10.0.0.1");
    EXPECT_FALSE(throttle.lockedForMs("10.0.0.1"));
    for (int i = 0; i < 6; ++i) throttle.recordFailure("10.0.0.3");
    clock.advance(policy.forgetAfterMs);
    throttle.recordFailure("10.0.0.3");
    EXPECT_FALSE(throttle.lockedForMs("10.0.0.3"));
}

TEST(Throttle, StaysBoundedUnderManyAddresses) {
    ManualClock clock;
    ThrottlePolicy policy;
    policy.maxAddresses = 3;
    Throttle throttle(clock, policy);
    for (int i = 0; i < 6; ++i) throttle.recordFailure("victim");
    for (int i = 0; i < 100; ++i) {
        clock.advance(1);
        throttle.recordFailure("flood" + std::to_string(i));
    }
    // The oldest entry made room; no growth without bound and no crash.
    EXPECT_FALSE(throttle.lockedForMs("victim"));
}

using Guessing = CloudTest;

TEST_F(Guessing, RepeatedWrongPasswordsAreAnsweredTooManyAttempts) {
    registerEmail("cook@stall.hk", "wok123");
    Fields wrong = {{"email", "cook@stall.hk"}, {"password", "guess1"}};
    for (int i = 0; i < throttlePolicy.freeFailures + 1; ++i) {
        EXPECT_EQ(peer->registerUser(wrong).status, 403);
    }
    // Locked: even the right password waits, and no hash is even tried.
    Answer locked = peer->registerUser({{"email", "cook@stall.hk"}, {"password", "wok123"}});
    EXPECT_EQ(locked.status, 429);
    EXPECT_EQ(locked.body.rfind("erro: too many attempts", 0), 0u) << locked.body;
    auto login = nlohmann::json::parse(peer->login("guess").body);
    EXPECT_NE(login["errors"][0].get<std::string>().find("too many attempts"), std::string::npos);

    clock->advance(1000);
    EXPECT_EQ(peer->registerUser({{"email", "cook@stall.hk"}, {"password", "wok123"}}).status, 200);
}

TEST_F(Guessing, RepeatedUnknownUserIdsAreSlowedDown) {
    std::string userId = registerEmail("cook@stall.hk", "wok123");
    for (int i = 0; i < throttlePolicy.freeFailures + 1; ++i) {
        EXPECT_EQ(peer->login("guess" + std::to_string(i)).status, 401);
    }
    EXPECT_EQ(peer->login(userId).status, 429);
    clock->advance(1000);
    EXPECT_EQ(peer->login(userId).status, 200);
    // The success cleared the record.
    EXPECT_EQ(peer->login("guess").status, 401);
    EXPECT_EQ(peer->login(userId).status, 200);
}

}  // namespace
}  // namespace stallora::server::testing

// Guessing passwords and user ids, and flooding registrations, is slowed down per account and
// per address, in virtual time; people behind one address keep their own allowance.
#include <future>
#include <latch>

#include "cloud_fixture.h"
#include "server/store.h"
#include "server/throttle.h"

namespace stallora::server::testing {
namespace {

// The rule reads as a limit and a window length in milliseconds, and the count as the window's
// start and the number so far. At the limit the wait runs to the window's end: 0 + 10'000 - 4'000
// = 6'000. The end itself is outside the window, so at 10'000 a count of 9 no longer matters.
TEST(Throttle, AKeyWaitsOnlyWhileItsWindowIsUsedUp) {
    const ThrottleRule rule{3, 10'000};
    struct Case {
        const char* name;
        std::optional<ThrottleCount> counted;
        std::int64_t now;
        std::optional<std::int64_t> wait;
    };
    const std::vector<Case> cases = {
        {"never counted", std::nullopt, 5'000, std::nullopt},
        {"below the limit", ThrottleCount{0, 2}, 5'000, std::nullopt},
        {"at the limit", ThrottleCount{0, 3}, 4'000, 6'000},
        {"past the limit", ThrottleCount{0, 9}, 9'999, 1},
        {"window over", ThrottleCount{0, 9}, 10'000, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(throttleWaitMs(rule, c.counted, c.now), c.wait) << c.name;
}

class Guessing : public CloudTest {
protected:
    void SetUp() override {
        throttlePolicy.accountAddressFailures = {5, 60'000};
        throttlePolicy.accountFailures = {8, 60'000};
        // The tests speak for other addresses through X-Real-IP, as nginx in front would.
        trustedProxies = {"127.0.0.1"};
        throttlePolicy.addressFailures = {12, 60'000};
        throttlePolicy.addressRegistrations = {20, 60'000};
        throttlePolicy.addressLogins = {30, 60'000};
        CloudTest::SetUp();
    }
    Answer guess(const std::string& email, const std::string& password) {
        return peer->registerUser({{"email", email}, {"password", password}});
    }
};

TEST_F(Guessing, WrongPasswordsLockTheAccountUntilItsWindowEnds) {
    registerEmail("cook@stall.hk", "wok123");
    for (int i = 0; i < 5; ++i) EXPECT_EQ(guess("cook@stall.hk", "guess" + std::to_string(i)).body.substr(0, 4), "erro");
    // Locked: even the right password waits, and no hash is even tried.
    Answer locked = guess("cook@stall.hk", "wok123");
    EXPECT_EQ(locked.status, 429);
    EXPECT_EQ(locked.body.rfind("fail: too many attempts", 0), 0u) << locked.body;
    // The clock has not moved since the first guess, so the whole 60'000 ms window is left, given
    // here as text in seconds.
    EXPECT_EQ(locked.retryAfter, "60");
    // A new window counts afresh from its first guess, and locks again at its fifth.
    clock->advance(60'000);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(guess("cook@stall.hk", "again" + std::to_string(i)).body.substr(0, 4), "erro");
    EXPECT_EQ(guess("cook@stall.hk", "wok123").status, 429);
    clock->advance(60'000);
    EXPECT_EQ(guess("cook@stall.hk", "wok123").body.substr(0, 4), "done");
}

TEST_F(Guessing, SigningInToOnesOwnAccountBetweenGuessesBuysNothing) {
    registerEmail("victim@stall.hk", "secret9");
    registerEmail("guesser@stall.hk", "mine12");
    int refusedAsWrong = 0;
    for (int round = 0; round < 4; ++round) {
        // Four rounds of three make twelve different guesses. Rounds 0 and 1 use up the five that
        // are weighed, and the other seven get "fail".
        for (int i = 0; i < 3; ++i) {
            if (guess("victim@stall.hk", "try" + std::to_string(round * 3 + i)).body.substr(0, 4) == "erro") {
                ++refusedAsWrong;
            }
        }
        // A success on the guesser's own account must not clear the victim's count. The last
        // round's "done" also shows that turned-away guesses are not charged to the address, which
        // would otherwise stand at its limit of twelve.
        EXPECT_EQ(guess("guesser@stall.hk", "mine12").body.substr(0, 4), "done");
    }
    // Five wrong guesses were weighed; every later one was turned away unweighed.
    EXPECT_EQ(refusedAsWrong, 5);
    EXPECT_EQ(guess("victim@stall.hk", "secret9").status, 429);
}

TEST_F(Guessing, PlayersBehindOneAddressDoNotLockEachOtherOut) {
    registerEmail("one@stall.hk", "first1");
    registerEmail("two@stall.hk", "second2");
    // The first forgets the password and locks only the account.
    for (int i = 0; i < 6; ++i) guess("one@stall.hk", "forgot" + std::to_string(i));
    EXPECT_EQ(guess("one@stall.hk", "first1").status, 429);
    EXPECT_EQ(guess("two@stall.hk", "second2").body.substr(0, 4), "done");
    // Repeating the call with the same email and password yields the user id, which the login
    // below needs.
    std::string userId = registerEmail("two@stall.hk", "second2");
    EXPECT_EQ(peer->login(userId).status, 200);
}

// A guesser locks out the address it guesses from, never the owner at another; once the account
// has failed from many addresses, those that failed wait, and one that has not still signs in.
TEST_F(Guessing, AGuesserElsewhereNeverLocksTheOwnerOut) {
    registerEmail("cook@stall.hk", "wok123");
    GamePeer guesser(service->port(), kAccessKey, kSecretKey), owner(service->port(), kAccessKey, kSecretKey);
    guesser.setClientAddress("198.51.100.7");
    owner.setClientAddress("203.0.113.9");
    auto signIn = [](GamePeer& from, const std::string& password) {
        return from.registerUser({{"email", "cook@stall.hk"}, {"password", password}});
    };
    for (int i = 0; i < 5; ++i) EXPECT_EQ(signIn(guesser, "guess" + std::to_string(i)).body.substr(0, 4), "erro");
    EXPECT_EQ(signIn(guesser, "wok123").status, 429) << "the guessing address waits";
    EXPECT_EQ(signIn(owner, "wok123").body.substr(0, 4), "done") << "the owner signs in from home";

    // Three more addresses bring the account's failures to its limit of 8.
    for (const char* elsewhere : {"198.51.100.8", "198.51.100.9", "198.51.100.10"}) {
        GamePeer more(service->port(), kAccessKey, kSecretKey);
        more.setClientAddress(elsewhere);
        EXPECT_EQ(signIn(more, "nope").body.substr(0, 4), "erro");
        if (std::string(elsewhere) == "198.51.100.10") {
            EXPECT_EQ(signIn(more, "wok123").status, 429) << "an address that failed waits out the account's window";
        }
    }
    GamePeer fresh(service->port(), kAccessKey, kSecretKey);
    fresh.setClientAddress("192.0.2.1");
    EXPECT_EQ(signIn(fresh, "wok123").body.substr(0, 4), "done") << "an address that never failed gets through";
    EXPECT_EQ(signIn(owner, "wok123").body.substr(0, 4), "done");
}

TEST_F(Guessing, GuessesSpreadOverManyAccountsHitTheAddressWindow) {
    // One failure per account stays far below the account limit of five, and twelve registrations
    // stay below twenty. Only the address window can therefore refuse p0's right password
    // afterwards.
    for (int i = 0; i < 12; ++i) {
        registerEmail("p" + std::to_string(i) + "@stall.hk", "right1");
        EXPECT_EQ(guess("p" + std::to_string(i) + "@stall.hk", "wrong1").body.substr(0, 4), "erro");
    }
    Answer locked = guess("p0@stall.hk", "right1");
    EXPECT_EQ(locked.status, 429);
    // Login is refused by the same address window, but its body is JSON, so the message is looked
    // for in the errors list.
    auto login = nlohmann::json::parse(peer->login("guess").body);
    EXPECT_NE(login["errors"][0].get<std::string>().find("too many attempts"), std::string::npos);
    clock->advance(60'000);
    EXPECT_EQ(guess("p0@stall.hk", "right1").body.substr(0, 4), "done");
}

// A guesser of user ids is slowed at its address; a player behind the same address, who has a
// real id, still logs in.
TEST_F(Guessing, UnknownUserIdsCountAgainstTheAddressButNotItsRealLogins) {
    std::string userId = registerEmail("cook@stall.hk", "wok123");
    for (int i = 0; i < 12; ++i) EXPECT_EQ(peer->login("guess" + std::to_string(i)).status, 401);
    EXPECT_EQ(peer->login("guess12").status, 429);
    EXPECT_EQ(peer->login(userId).status, 200);
    clock->advance(60'000);
    EXPECT_EQ(peer->login("guess13").status, 401);
}

// Logins that never end fill nothing: an account keeps its newest few sessions, and an address
// gets a bounded number of logins a minute.
TEST_F(Guessing, LoginsKeepOnlyTheNewestSessionsAndAreBoundedPerAddress) {
    std::string userId = registerEmail("cook@stall.hk", "wok123");
    std::vector<std::string> tokens;
    for (int i = 0; i < Store::kSessionsPerAccount + 3; ++i) {
        tokens.push_back(peer->loginToken(userId));
        clock->advance(1);
    }
    clock->advance(Store::kSessionRecheckMs);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const bool kept = i >= tokens.size() - Store::kSessionsPerAccount;
        EXPECT_EQ(peer->getProfile(tokens[i], userId).status, kept ? 200 : 403) << "session " << i;
    }
    for (int i = static_cast<int>(tokens.size()); i < 30; ++i) ASSERT_EQ(peer->login(userId).status, 200) << i;
    EXPECT_EQ(peer->login(userId).status, 429) << "the address's 30 logins a minute are used up";
}

TEST_F(Guessing, RegistrationsFromOneAddressAreCounted) {
    registerEmail("known@stall.hk", "wok123");
    for (int i = 1; i < 20; ++i) {
        Answer made = peer->registerUser({{"username", "player" + std::to_string(i)}, {"email", ""}});
        ASSERT_EQ(made.body.substr(0, 4), "done") << made.body;
    }
    Answer refused = peer->registerUser({{"username", "one more"}, {"email", ""}});
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(refused.body.rfind("fail: too many attempts", 0), 0u) << refused.body;
    // Signing in to an account that exists is not a registration.
    EXPECT_EQ(guess("known@stall.hk", "wok123").body.substr(0, 4), "done");
}

// Requests sent at the same moment, each over a connection of its own: the throttle's count
// must be taken atomically before the work, or every one of them passes its check.
std::vector<Answer> allAtOnce(int port, const std::vector<Fields>& registrations) {
    std::latch ready(static_cast<std::ptrdiff_t>(registrations.size()));
    std::vector<std::future<Answer>> sent;
    for (const Fields& fields : registrations) {
        sent.push_back(std::async(std::launch::async, [&ready, port, fields] {
            GamePeer peer(port, kAccessKey, kSecretKey);
            ready.arrive_and_wait();
            return peer.registerUser(fields);
        }));
    }
    std::vector<Answer> answers;
    for (auto& answer : sent) answers.push_back(answer.get());
    return answers;
}

int countStarting(const std::vector<Answer>& answers, const std::string& prefix) {
    int n = 0;
    for (const Answer& a : answers) n += a.body.rfind(prefix, 0) == 0;
    return n;
}

TEST_F(Guessing, GuessesSentAtOnceGetNoMoreTriesThanTheLimit) {
    registerEmail("cook@stall.hk", "wok123");
    // 60 wrong passwords all at once: only the limit's worth is weighed.
    std::vector<Fields> guesses;
    for (int i = 0; i < 60; ++i) guesses.push_back({{"email", "cook@stall.hk"}, {"password", "guess" + std::to_string(i)}});
    std::vector<Answer> answers = allAtOnce(service->port(), guesses);
    EXPECT_LE(countStarting(answers, "erro"), 5) << "passwords checked beyond the account's limit";
    EXPECT_EQ(countStarting(answers, "erro") + countStarting(answers, "fail: too many attempts"), 60);
    // The right password, sent next, waits out the window like the rest.
    EXPECT_EQ(guess("cook@stall.hk", "wok123").status, 429);
}

TEST_F(Guessing, RegistrationsSentAtOnceMakeNoMoreAccountsThanTheLimit) {
    std::vector<Fields> burst;
    for (int i = 0; i < 64; ++i) burst.push_back({{"email", "new" + std::to_string(i) + "@stall.hk"}, {"password", "wok123"}});
    std::vector<Answer> answers = allAtOnce(service->port(), burst);
    EXPECT_EQ(countStarting(answers, "done"), 20);
    EXPECT_EQ(countStarting(answers, "fail: too many attempts"), 44);
    int accounts = 0;
    for (int i = 0; i < 64; ++i) accounts += service->store().findByEmail("new" + std::to_string(i) + "@stall.hk").has_value();
    EXPECT_EQ(accounts, 20);
}

}  // namespace
}  // namespace stallora::server::testing

// Registration, login, backup and restore as the game runs them against the real service.
#include "cloud_fixture.h"
#include "platform/services/facebook_token.h"

namespace stallora::server::testing {
namespace {

using Account = CloudTest;

TEST_F(Account, RegistrationAnswersDoneTwoCharactersAndAnUnguessableUserId) {
    Answer answer = peer->registerUser({{"email", "cook@stall.hk"}, {"password", "wok123"}});
    ASSERT_EQ(answer.status, 200);
    ASSERT_EQ(answer.body.substr(0, 4), "done");
    // The user id starts after "done" and two more characters, at index 6. The check of "done" has
    // to stop the test first, as substr throws when the body is shorter than that.
    std::string userId = answer.body.substr(6);
    EXPECT_EQ(userId.size(), 32u);  // 128 random bits in hex
    EXPECT_EQ(userId.find_first_not_of("0123456789abcdef"), std::string::npos);

    std::string other = registerEmail("other@stall.hk", "wok123");
    EXPECT_NE(userId, other);
}

TEST_F(Account, KnownAddressSignsInWithItsPasswordAndIsRefusedWithAnother) {
    std::string userId = registerEmail("cook@stall.hk", "wok123");
    EXPECT_EQ(registerEmail("cook@stall.hk", "wok123"), userId);
    // The game tells the two apart: a new account takes the phone's progress, a known one restores.
    EXPECT_EQ(peer->registerUser({{"email", "new@stall.hk"}, {"password", "wok123"}}).body.substr(0, 6), "done+ ");
    EXPECT_EQ(peer->registerUser({{"email", "new@stall.hk"}, {"password", "wok123"}}).body.substr(0, 6), "done: ");

    std::string before = snapshot();
    Answer wrong = peer->registerUser({{"email", "cook@stall.hk"}, {"password", "wok124"}});
    EXPECT_EQ(wrong.body.substr(0, 4), "erro");
    Answer none = peer->registerUser({{"email", "cook@stall.hk"}});
    EXPECT_EQ(none.body.substr(0, 4), "erro");
    EXPECT_EQ(snapshot(), before);
}

// An address is one account however it is typed: trimmed and case-folded, and shown as first typed.
TEST_F(Account, AnAddressIsOneAccountWhateverItsCaseAndSpaces) {
    std::string userId = registerEmail("Case@Mail.com", "wok123");
    for (const char* typed : {"case@mail.com", " case@mail.com", "CASE@MAIL.COM  "}) {
        Answer again = peer->registerUser({{"email", typed}, {"password", "wok123"}});
        EXPECT_EQ(again.body.substr(0, 6) + again.body.substr(6), "done: " + userId) << typed;
        EXPECT_EQ(peer->registerUser({{"email", typed}, {"password", "wok124"}}).body.substr(0, 4), "erro") << typed;
    }
    std::string token = peer->loginToken(userId);
    EXPECT_EQ(profileOf(token, userId)["email"], "Case@Mail.com");
    EXPECT_EQ(peer->registerUser({{"email", "   "}, {"password", "wok123"}}).status, 400);
}

TEST_F(Account, PasswordIsStoredOnlyAsAnArgon2idHash) {
    registerEmail("cook@stall.hk", "wok123");
    std::string rows = snapshot();
    // The whole snapshot is searched, so the plain password may not turn up in any other column or
    // table it covers either.
    EXPECT_EQ(rows.find("wok123"), std::string::npos);
    EXPECT_NE(rows.find("$argon2id$"), std::string::npos);
}

// What Facebook would sign for a sign-in of `name`, valid for ten minutes from the test's clock.
std::string tokenFor(const ManualClock& clock, const std::string& name, const std::string& key = kFacebookKey) {
    return platform::services::signFacebookToken(key, "100000000000042", name, clock.nowMs() / 1000 + 600);
}

TEST_F(Account, FacebookNameAloneNeverOpensAnExistingAccount) {
    // The game registers a Facebook player with the name as e-mail and no password.
    Fields facebook = {{"username", "Rilva Fan"}, {"email", "rilva.fan"}, {"fbusername", "rilva.fan"}};
    Fields signedIn = facebook;
    signedIn.emplace_back("access_token", tokenFor(*clock, "rilva.fan"));
    Answer first = peer->registerUser(signedIn);
    ASSERT_EQ(first.body.substr(0, 4), "done");
    std::string userId = first.body.substr(6);
    EXPECT_EQ(peer->registerUser(signedIn).body.substr(6), userId) << "the owner's token opens it again";

    // Without Facebook's token it is a failed attempt, not a wrong password.
    Answer again = peer->registerUser(facebook);
    EXPECT_EQ(again.body.substr(0, 4), "fail");
    EXPECT_EQ(again.body.find(userId), std::string::npos);
    // Guessing a password for it is a wrong password: there is none.
    Answer guess = peer->registerUser({{"email", "rilva.fan"}, {"password", "guess1"}});
    EXPECT_EQ(guess.body.substr(0, 4), "erro");
}

// A name is taken only by whoever can open it: a Facebook name with Facebook's token for it, an
// e-mail address with a password. Registering first takes nothing from the owner.
TEST_F(Account, NoNameCanBeTakenWithoutWhatOpensIt) {
    struct Case {
        const char* what;
        Fields fields;
    };
    const Case refused[] = {
        {"a Facebook name without a token", {{"email", "chef.wong"}, {"fbusername", "chef.wong"}}},
        {"a Facebook name with another name's token", {{"email", "chef.wong"}, {"access_token", tokenFor(*clock, "someone.else")}}},
        {"a Facebook name with a token of another key", {{"email", "chef.wong"}, {"access_token", tokenFor(*clock, "chef.wong", "the game's old key")}}},
        {"a Facebook name with a password", {{"email", "chef.wong"}, {"password", "guess12"}}},
        {"an e-mail address without a password", {{"email", "alice@mail.com"}}},
        {"an e-mail address with a Facebook token for it", {{"email", "alice@mail.com"}, {"access_token", tokenFor(*clock, "alice@mail.com")}}},
    };
    const std::string before = snapshot();
    for (const Case& c : refused) {
        Answer answer = peer->registerUser(c.fields);
        EXPECT_EQ(answer.body.substr(0, 5), "fail:") << c.what << ": " << answer.body;
        EXPECT_GE(answer.status, 400) << c.what;
    }
    EXPECT_EQ(snapshot(), before) << "no account was made";

    // The owners then register as the game does and get accounts of their own.
    Answer alice = peer->registerUser({{"email", "alice@mail.com"}, {"password", "wonder1"}});
    EXPECT_EQ(alice.body.substr(0, 4), "done") << alice.body;
    Answer chef = peer->registerUser({{"email", "chef.wong"}, {"access_token", tokenFor(*clock, "chef.wong")}});
    EXPECT_EQ(chef.body.substr(0, 4), "done") << chef.body;
    // A token past its expiry no longer opens the account.
    std::string token = tokenFor(*clock, "chef.wong");
    clock->advance(601'000);
    EXPECT_EQ(peer->registerUser({{"email", "chef.wong"}, {"access_token", token}}).body.substr(0, 4), "fail");
}

// The development service stands in for Facebook's token issuer: the token it hands out opens
// the name it was asked for, and nothing else. A service without the switch has no issuer.
TEST_F(Account, TheStandInIssuerSignsOnlyUnderTheDevelopmentSwitch) {
    Answer issued = peer->post("/facebook-stand-in/token", "id=100000000000042&name=chef.wong");
    ASSERT_EQ(issued.status, 200) << issued.body;
    const std::string token = nlohmann::json::parse(issued.body).at("access_token");
    EXPECT_EQ(peer->registerUser({{"email", "chef.wong"}, {"access_token", token}}).body.substr(0, 4), "done");
    EXPECT_EQ(peer->registerUser({{"email", "chef.wang"}, {"access_token", token}}).body.substr(0, 4), "fail");
    for (const char* bad : {"id=&name=chef.wong", "id=1%0A2&name=x", "name=chef.wong", "id=1&name=%E2%80%AE"}) {
        EXPECT_EQ(peer->post("/facebook-stand-in/token", bad).status, 400) << bad;
    }

    ServiceConfig production = testConfig(dbUrl());
    production.facebookStandIn = false;
    Service real(production, {.clock = clock, .log = [](const std::string&) {}, .hashCost = HashCost::Minimum});
    ASSERT_TRUE(real.start("127.0.0.1", 0));
    GamePeer elsewhere(real.port(), kAccessKey, kSecretKey);
    EXPECT_EQ(elsewhere.post("/facebook-stand-in/token", "id=100000000000042&name=chef.wong").status, 404);
}

TEST_F(Account, RegistrationWithoutAddressMakesANewAccountEachTime) {
    // The results screen registers with a display name and an empty e-mail address.
    Fields anonymous = {{"username", "player42"}, {"email", ""}, {"fbusername", ""}};
    Answer a = peer->registerUser(anonymous);
    Answer b = peer->registerUser(anonymous);
    ASSERT_EQ(a.body.substr(0, 4), "done");
    ASSERT_EQ(b.body.substr(0, 4), "done");
    // An empty address must not count as a known one. If it did, the second anonymous player would
    // be signed in to the first one's account.
    EXPECT_NE(a.body, b.body);
    std::string token = peer->loginToken(a.body.substr(6));
    EXPECT_EQ(profileOf(token, a.body.substr(6))["username"], "player42");
}

TEST_F(Account, LoginAnswersATokenObjectOrAnErrorsList) {
    std::string userId = registerEmail("cook@stall.hk", "wok123");
    auto ok = nlohmann::json::parse(peer->login(userId).body);
    ASSERT_TRUE(ok["auth_token"].is_string());
    EXPECT_GE(ok["auth_token"].get<std::string>().size(), 32u);
    // Every login makes a new token, even for the same user, so two phones hold separate sessions.
    EXPECT_NE(ok["auth_token"], nlohmann::json::parse(peer->login(userId).body)["auth_token"]);

    // An unknown id and an empty one are refused in the same form: no token, and a list whose
    // first entry is text.
    for (const std::string& bad : {std::string("nosuchuser"), std::string()}) {
        auto refused = nlohmann::json::parse(peer->login(bad).body);
        EXPECT_FALSE(refused.contains("auth_token"));
        ASSERT_TRUE(refused["errors"].is_array());
        EXPECT_TRUE(refused["errors"][0].is_string());
    }
}

TEST_F(Account, ProfileHoldsEveryFieldAsTextWithNewAccountValues) {
    auto [userId, token] = loggedInAccount("cook@stall.hk");
    auto profile = profileOf(token, userId);
    ASSERT_TRUE(profile.is_object());
    // Numbers travel as text, "0" and not 0. The flags depend on it: the game's merge sets one
    // only on the text "1" and ignores a JSON number 1.
    for (const char* field : {"totalScore", "points", "highScore"}) EXPECT_EQ(profile[field], "0");
    EXPECT_EQ(profile["bonus_10000"], "0");
    EXPECT_EQ(profile["fbusername"], "");
    EXPECT_EQ(profile["store_wok9"], "0");
    EXPECT_EQ(profile["level13"], "0");
    EXPECT_FALSE(profile.contains("password"));
    // This covers the fields not named above, so a new column sent as a number or null fails here
    // with its key.
    for (const auto& [key, value] : profile.items()) EXPECT_TRUE(value.is_string()) << key;
}

TEST_F(Account, BackupThenRestoreOnAFreshInstall) {
    auto [userId, token] = loggedInAccount("cook@stall.hk", "wok123");
    // The three numbers are the high score, the points and the total, in that order, followed by
    // the flags to set. They come back below as "980", "4200" and "15000".
    Answer backup = peer->updateProfile(
        token, backupRecord("cook@stall.hk", "wok123", 980, 4200, 15000, {"store_wok", "level3", "store_rice_clam"}));
    ASSERT_EQ(backup.body.substr(0, 4), "done") << backup.body;

    // A new phone knows only the address and password: it registers, logs in and fetches.
    GamePeer phone(service->port(), kAccessKey, kSecretKey);
    Answer again = phone.registerUser({{"email", "cook@stall.hk"}, {"password", "wok123"}});
    // The address and password alone lead back to the same account, which is what lets the new
    // phone find the old backup.
    ASSERT_EQ(again.body.substr(6), userId);
    std::string newToken = phone.loginToken(userId);
    auto profile = nlohmann::json::parse(phone.getProfile(newToken, userId).body)[0];
    EXPECT_EQ(profile["highScore"], "980");
    EXPECT_EQ(profile["points"], "4200");
    EXPECT_EQ(profile["totalScore"], "15000");
    EXPECT_EQ(profile["store_wok"], "1");
    EXPECT_EQ(profile["level3"], "1");
    EXPECT_EQ(profile["store_rice_clam"], "1");
    // A purchase that was not in the backup stays "0", so the "1" values above come from the
    // backup and not from a default.
    EXPECT_EQ(profile["store_wok2"], "0");
}

TEST_F(Account, PartialBackupKeepsTheFieldsItDoesNotCarry) {
    auto [userId, token] = loggedInAccount("cook@stall.hk");
    // The full backup stores high score 1, points 2 and total 3. The partial one then raises the
    // high score to 50 and leaves the points at "2", so a field that is not sent is kept and not
    // reset to zero.
    peer->updateProfile(token, backupRecord("cook@stall.hk", "secret1", 1, 2, 3, {"store_knife2", "level13"}));
    // The Zarvik level selection sends only part of the record.
    Answer partial = peer->updateProfile(token, {{"fbusername", "fan"}, {"highScore", "50"}, {"level3", "1"}});
    ASSERT_EQ(partial.body.substr(0, 4), "done");
    auto profile = profileOf(token, userId);
    EXPECT_EQ(profile["highScore"], "50");
    EXPECT_EQ(profile["points"], "2");
    EXPECT_EQ(profile["store_knife2"], "1");
    EXPECT_EQ(profile["level13"], "1");
    EXPECT_EQ(profile["level3"], "1");
    EXPECT_EQ(profile["fbusername"], "fan");
    // An empty Facebook name on the phone does not wipe the stored one.
    peer->updateProfile(token, {{"fbusername", ""}});
    EXPECT_EQ(profileOf(token, userId)["fbusername"], "fan");
}

TEST_F(Account, BackupNeverChangesTheAccountsLogin) {
    auto [userId, token] = loggedInAccount("cook@stall.hk", "wok123");
    // The backup carries another address and password under a valid token. The old pair must still
    // sign in to the same id afterwards, so neither may be taken over from a backup.
    peer->updateProfile(token, backupRecord("thief@stall.hk", "other1", 0, 0, 0));
    EXPECT_EQ(registerEmail("cook@stall.hk", "wok123"), userId);
    EXPECT_EQ(profileOf(token, userId)["email"], "cook@stall.hk");
}

TEST_F(Account, UpdateProfileFixWritesTheThreeNumbers) {
    auto [userId, token] = loggedInAccount("cook@stall.hk");
    // This mode takes its fields, the token among them, from the query string of a PUT. Three
    // different values are sent so that a mix-up between the columns would show.
    Answer fix = peer->put("/g/set.php?" + joinFields({{"auth_token", token}, {"highScore", "7"},
                                                       {"points", "8"}, {"totalScore", "9"},
                                                       {"mode", "updateProfileFix"}}));
    ASSERT_EQ(fix.body.substr(0, 4), "done") << fix.body;
    auto profile = profileOf(token, userId);
    EXPECT_EQ(profile["highScore"], "7");
    EXPECT_EQ(profile["points"], "8");
    EXPECT_EQ(profile["totalScore"], "9");
}

TEST_F(Account, BonusIsGrantedExactlyOnce) {
    auto [userId, token] = loggedInAccount("cook@stall.hk");
    Answer first = peer->updateBonusProfile(token, "10500");
    EXPECT_EQ(first.body.substr(0, 4), "done");
    auto profile = profileOf(token, userId);
    EXPECT_EQ(profile["bonus_10000"], "1");
    EXPECT_EQ(profile["points"], "10500");

    Answer second = peer->updateBonusProfile(token, "20500");
    EXPECT_EQ(second.body.substr(0, 4), "erro");  // the game reads it as "already granted"
    // The refused call must leave the points alone as well; writing them before checking the flag
    // would give "20500" here.
    EXPECT_EQ(profileOf(token, userId)["points"], "10500");
    // Also from another phone with a fresh login.
    std::string otherToken = peer->loginToken(userId);
    // The grant is remembered on the account and not in the session, so a new token does not open
    // it again.
    EXPECT_EQ(peer->updateBonusProfile(otherToken, "30500").body.substr(0, 4), "erro");
}

TEST_F(Account, AllProfilesShowsOnlyTheCallersOwn) {
    auto [userId, token] = loggedInAccount("cook@stall.hk");
    // Without a second account in the database, a list of one entry would prove nothing about
    // whose profiles are shown.
    loggedInAccount("other@stall.hk");
    auto list = nlohmann::json::parse(peer->getAllProfiles(token).body);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]["userId"], userId);
}

TEST_F(Account, DataOutlivesARestartOfTheService) {
    auto [userId, token] = loggedInAccount("cook@stall.hk", "wok123");
    peer->updateProfile(token, backupRecord("cook@stall.hk", "wok123", 10, 20, 30));
    service->stop();
    // The old service is stopped before the new one starts, so what is read below was stored and
    // not just held in memory.
    service = startService();
    ASSERT_TRUE(service);
    // The new peer asks the restarted service for its port, as that may differ from the one the
    // first peer was built with. The old token is used without another login, so sessions must be
    // stored along with the profiles.
    GamePeer again(service->port(), kAccessKey, kSecretKey);
    // A session of the earlier run still holds until it expires.
    auto profile = nlohmann::json::parse(again.getProfile(token, userId).body)[0];
    EXPECT_EQ(profile["points"], "20");
}

}  // namespace
}  // namespace stallora::server::testing

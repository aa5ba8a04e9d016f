// The game's own cloud client (libcurl underneath) against the real service: the account
// screen's registration and restore, the profile sync, the leaderboard, the bonus, discounts.
#include <map>
#include <memory>
#include <sstream>

#include "cloud/cloud_client.h"
#include "cloud/profile_sync.h"
#include "cloud_fixture.h"
#include "common/poll_until.h"
#include "platform/net/curl_http_client.h"
#include "platform/runtime.h"
#include "platform/services/facebook.h"
#include "platform/services/facebook_token.h"
#include "platform/storage/credential_store.h"
#include "platform/storage/documents.h"
#include "server/admin.h"
#include "server/store.h"
#include "storage/temp_folder.h"

namespace stallora::server::testing {
namespace {

using cloud::CloudClient;
using cloud::CloudEvent;

// One phone: its documents folder, its credential store, its HTTP client and cloud client.
class Phone {
public:
    explicit Phone(int port) : client(http, "http://127.0.0.1:" + std::to_string(port) + "/g") {
        install();
        client.setLineSink([](const std::string&) {});
        client.init(kAccessKey, kSecretKey, recorder());
        client.leaderboards.setListener(recorder());
        client.discount.setListener(recorder());
    }
    // Makes this phone's folder the documents folder (one phone at a time runs).
    void install() {
        platform::storage::setDocumentsFolder(docs.path());
        platform::storage::setCredentialStore(std::make_unique<platform::storage::MemoryCredentialStore>());
    }
    cloud::CloudListener recorder() {
        return [this](const CloudEvent& e) { events.push_back(e); };
    }
    // The next event that arrives (polling the real HTTP client a bounded number of times).
    CloudEvent next() {
        std::size_t seen = events.size();
        bool arrived = stallora::test::pollUntil(http, [&] { return events.size() > seen; });
        EXPECT_TRUE(arrived);
        return arrived ? events.back() : CloudEvent{};
    }
    std::string registerAndLogIn(const cloud::Record& registration) {
        client.registerUser(registration);
        CloudEvent registered = next();
        EXPECT_EQ(registered.type, "registerUser");
        EXPECT_EQ(registered.response.rfind("done", 0), 0u) << registered.response;
        std::string userId = registered.response.size() > 6 ? registered.response.substr(6) : "";
        client.login({{"type", "user"}, {"userId", userId}});
        CloudEvent login = next();
        EXPECT_EQ(login.type, "loggedIn");
        EXPECT_TRUE(login.error.empty()) << login.error;
        EXPECT_TRUE(client.loggedIn());
        return userId;
    }

    stallora::testing::TempFolder docs;
    platform::net::CurlHttpClient http{platform::net::HttpLimits{2'000, 5'000, 64 * 1024, 0}};
    CloudClient client;
    std::vector<CloudEvent> events;
};

using GameClient = CloudTest;

TEST_F(GameClient, BackupFromOnePhoneIsRestoredOnANewInstall) {
    std::string userId;
    {
        Phone phone(service->port());
        auto records = cloud::loadSyncRecords();
        records->settings["email"] = "cook@stall.hk";
        records->settings["password"] = "wok123";
        userId = phone.registerAndLogIn({{"email", "cook@stall.hk"}, {"password", "wok123"}});
        records->settings["userId"] = userId;
        records->settings["totalScore"] = 1500;
        records->settings["point"] = 300;
        records->settings["highScore"] = 700;
        records->store["wok"] = true;
        records->store["level3"] = true;
        game::saveTable(records->settings, game::kSettingsFile);

        // The results screen's sync: log in, fetch, back up the local progress.
        std::optional<cloud::SyncEnd> ended;
        auto sync = cloud::syncProfile(cloud::SyncVariant::CookingResult, records,
                                       {kAccessKey, kSecretKey, [&](cloud::SyncEnd e) { ended = e; }, {}},
                                       [] { return true; }, phone.client);
        ASSERT_TRUE(stallora::test::pollUntil(phone.http, [&] { return ended.has_value(); }));
        EXPECT_EQ(*ended, cloud::SyncEnd::BackupStored);
    }
    // The backup carried the phone's own progress.
    auto stored = service->store().profile(userId);
    ASSERT_TRUE(stored);
    std::map<std::string, std::string> fields(stored->begin(), stored->end());
    EXPECT_EQ(fields["totalScore"], "1500");
    EXPECT_EQ(fields["points"], "300");
    EXPECT_EQ(fields["store_wok"], "1");
    EXPECT_EQ(fields["level3"], "1");

    // The player reinstalls: an empty documents folder; the account screen signs in.
    Phone fresh(service->port());
    cloud::SyncRecords records{game::loadSettings(), game::loadStore()};
    EXPECT_EQ(records.settings["totalScore"], 0);
    EXPECT_EQ(fresh.registerAndLogIn({{"email", "cook@stall.hk"}, {"password", "wok123"}}), userId);
    fresh.client.getProfile(userId);
    CloudEvent profile = fresh.next();
    ASSERT_EQ(profile.type, "getUserProfile");
    EXPECT_EQ(cloud::restoreProfile(records, profile.response), cloud::RestoreOutcome::Restored);

    game::Record settings = game::loadSettings();
    game::Record store = game::loadStore();
    EXPECT_EQ(settings["totalScore"], 1500);
    EXPECT_EQ(settings["point"], 300);
    EXPECT_EQ(settings["highScore"], 700);
    EXPECT_EQ(settings["loginBypass"], true);
    EXPECT_EQ(store["wok"], true);
    EXPECT_EQ(store["level3"], true);
    EXPECT_EQ(store["wok2"], false);
}

TEST_F(GameClient, WrongPasswordOnANewInstallIsRefused) {
    { Phone phone(service->port()); phone.registerAndLogIn({{"email", "cook@stall.hk"}, {"password", "wok123"}}); }
    Phone other(service->port());
    other.client.registerUser({{"email", "cook@stall.hk"}, {"password", "wok999"}});
    CloudEvent refused = other.next();
    EXPECT_EQ(refused.response.rfind("erro", 0), 0u) << refused.response;
}

TEST_F(GameClient, SubmittedHighScoreIsOnTheLeaderboard) {
    Phone phone(service->port());
    phone.registerAndLogIn({{"displayName", "Rilva"}, {"email", ""}, {"fbusername", ""}});
    phone.client.leaderboards.submitHighScore(kBoard, 980, "Rilva");
    CloudEvent submitted = phone.next();
    EXPECT_EQ(submitted.name, "leaderboards");
    EXPECT_EQ(submitted.type, "submitHighScore");
    EXPECT_EQ(submitted.response.rfind("done", 0), 0u) << submitted.response;

    phone.client.leaderboards.getAll();
    CloudEvent board = phone.next();
    EXPECT_EQ(board.type, "getAll");
    auto list = nlohmann::json::parse(board.response);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]["username"], "Rilva");
    EXPECT_EQ(list[0]["value"], 980);
}

TEST_F(GameClient, BonusIsGrantedOnceThenAnsweredErro) {
    Phone phone(service->port());
    std::string userId = phone.registerAndLogIn({{"email", "zarvik@stall.hk"}, {"password", "bonus1"}});
    phone.client.updateBonusProfile({{"type", "user"}, {"point", 10250}});
    EXPECT_EQ(phone.next().response.rfind("done", 0), 0u);
    phone.client.updateBonusProfile({{"type", "user"}, {"point", 20250}});
    CloudEvent again = phone.next();
    EXPECT_EQ(again.type, "updateBonusProfile");
    EXPECT_EQ(again.response.rfind("erro", 0), 0u) << again.response;

    phone.client.getProfile(userId);
    auto profile = cloud::firstProfile(phone.next().response);
    ASSERT_TRUE(profile);
    EXPECT_EQ((*profile)["bonus_10000"], "1");
    EXPECT_EQ((*profile)["points"], "10250");
}

TEST_F(GameClient, DiscountsAnnouncedByTheAdminReachTheShop) {
    std::ostringstream out, err;
    clock->set(1'782'864'000'000);  // 2026-07-01
    ASSERT_EQ(runAdmin({"discount", "add", "wok5", "20", "2026-06-01", "2026-07-31"}, service->store(), kBoard, out, err), 0);
    Phone phone(service->port());
    phone.client.discount.getDiscount();
    CloudEvent discounts = phone.next();
    EXPECT_EQ(discounts.name, "discount");
    EXPECT_EQ(discounts.type, "getAll");
    auto list = nlohmann::json::parse(discounts.response);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]["id"], "wok5");
    EXPECT_EQ(list[0]["discount"], 20);
    EXPECT_EQ(list[0]["end_time"].get<std::string>().substr(0, 10), "2026-07-31");
}

TEST_F(GameClient, WrongKeysLeaveTheClientLoggedOutAndTheDataWhole) {
    std::string userId;
    { Phone phone(service->port()); userId = phone.registerAndLogIn({{"email", "cook@stall.hk"}, {"password", "wok123"}}); }
    const std::string before = snapshot();
    Phone intruder(service->port());
    intruder.client.init(kAccessKey, "0000000000000000000000000000000000000000", intruder.recorder());
    intruder.client.login({{"type", "user"}, {"userId", userId}});
    CloudEvent login = intruder.next();
    EXPECT_EQ(login.type, "loggedIn");
    EXPECT_TRUE(login.response.empty());
    EXPECT_FALSE(intruder.client.loggedIn());
    intruder.client.updateProfile({{"type", "user"}, {"point", 999999}});
    EXPECT_EQ(intruder.next().response.rfind("fail", 0), 0u);
    EXPECT_EQ(snapshot(), before);
}

// A Facebook player reinstalls: the start-up registration (the Facebook name as e-mail, no
// password) gets the account back only with an access token Facebook signed for that name.
TEST_F(GameClient, FacebookPlayerOnANewInstallGetsTheAccountBackOnlyWithAValidToken) {
    namespace fb = platform::services;
    platform::Runtime rt{{.device = "iphone"}};
    fb::Facebook& facebook = fb::facebook();
    facebook.reset();
    facebook.setForm(fb::FacebookForm::Scripted);
    // The token comes from the service's stand-in issuer, signed with the key only it holds.
    platform::net::CurlHttpClient issuerHttp{platform::net::HttpLimits{2'000, 5'000, 64 * 1024, 0}};
    facebook.setTokenIssuer(::stallora::testing::standInIssuerUrl(service->port()), &issuerHttp);
    auto facebookLogin = [&] {
        // The listener also hears the logout, from the loop after this returns: it keeps its own token.
        auto token = std::make_shared<std::string>();
        facebook.login("418263759102847", [token](const fb::FacebookEvent& e) {
            if (!e.token.empty()) *token = e.token;
        });
        facebook.answerLogin(fb::LoginAnswer::Login);
        EXPECT_TRUE(stallora::test::pollUntil(issuerHttp, [&] {
            rt.advance(16);
            return !token->empty();
        }));
        facebook.logout();
        return *token;
    };
    const fb::FacebookUser user = fb::Facebook::scriptedUser();
    auto registration = [&](std::optional<std::string> token) {
        cloud::Record r = {{"displayName", user.name}, {"email", user.username}, {"fbusername", user.username}};
        if (token) r["accessToken"] = *token;
        return r;
    };

    std::string userId;
    {
        Phone phone(service->port());
        userId = phone.registerAndLogIn(registration(facebookLogin()));
    }
    Phone fresh(service->port());
    auto refusedWith = [&](std::optional<std::string> token) {
        fresh.client.registerUser(registration(token));
        CloudEvent answer = fresh.next();
        EXPECT_EQ(answer.response.find(userId), std::string::npos) << answer.response;
        return answer.response.substr(0, 4);
    };
    std::int64_t now = clock->nowMs() / 1000;
    EXPECT_EQ(refusedWith(std::nullopt), "fail");
    EXPECT_EQ(refusedWith(fb::signFacebookToken("another key", user.id, user.username, now + 600)), "fail");
    EXPECT_EQ(refusedWith(fb::signFacebookToken(kFacebookKey, user.id, "someone.else", now + 600)), "fail");
    EXPECT_EQ(refusedWith(fb::signFacebookToken(kFacebookKey, user.id, user.username, now - 1)), "fail");
    std::string genuine = facebookLogin();
    std::string tampered = genuine;
    tampered[tampered.size() - 2] = tampered[tampered.size() - 2] == 'A' ? 'B' : 'A';
    EXPECT_EQ(refusedWith(tampered), "fail");

    // Five bad tokens were five failed attempts on the account: it waits out its window.
    clock->advance(service->config().throttle.accountFailures.windowMs);
    EXPECT_EQ(fresh.registerAndLogIn(registration(genuine)), userId);
    facebook.setTokenIssuer("");
    facebook.reset();
}

}  // namespace
}  // namespace stallora::server::testing

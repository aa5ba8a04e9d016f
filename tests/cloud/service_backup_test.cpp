// The profile sync and the account calls of the game's own client against the real cloud service
// on 127.0.0.1, through a relay in front of it that keeps every request exactly as the service
// receives it: what a backup leaves on the service, and what travels where on the wire.
#include <httplib.h>

#include <optional>

#include "cloud/profile_sync.h"
#include "cloud/encoding.h"
#include "cloud_fixture.h"
#include "common/fresh_phone.h"
#include "common/service_accounts.h"
#include "game/records.h"
#include "server/store.h"
#include "storage/temp_folder.h"

namespace stallora::cloud::test {
namespace {

using V = SyncVariant;
namespace st = ::stallora::testing;

// Hands a request on to the service unchanged and its answer back.
Reply forward(int port, const RecordedRequest& r) {
    httplib::Client back("127.0.0.1", port);
    back.set_url_encode(false);  // the target goes on byte for byte, as the game sent it
    const httplib::Headers headers = {{"Authorization", r.authorization}};
    httplib::Result answer = r.method == "POST"  ? back.Post(r.target, headers, r.body, r.contentType)
                             : r.method == "PUT" ? back.Put(r.target, headers, r.body, r.contentType)
                                                 : back.Get(r.target, headers);
    return answer ? Reply(answer->status, answer->body) : Reply(502, "");
}

class ServiceBackupTest : public ::testing::Test {
protected:
    void SetUp() override {
        st::freshPhone(docs.path());
        service = st::newLocalService((db.path() / "cloud.db").string());
        ASSERT_TRUE(service->start("127.0.0.1", 0));
        relay.setScript([port = service->port()](const RecordedRequest& r) { return forward(port, r); });
        client.setLineSink([](const std::string&) {});
    }
    void TearDown() override { service->stop(); }

    bool waitFor(const std::function<bool()>& done) { return stallora::test::pollUntil(http, done); }

    // An e-mail account on the service whose profile holds this progress; its user id.
    std::string accountWith(const std::string& email, const st::ServerProgress& progress) {
        return st::accountOnService(http, relay.baseUrl(), {{"email", email}, {"password", "wok123"}}, progress,
                                    [this](const std::function<bool()>& done) { return waitFor(done); });
    }
    // The phone's saved records, with the account's user id.
    std::shared_ptr<SyncRecords> phoneRecords(const std::string& userId, const std::vector<std::string>& owned) {
        game::Record settings = game::newSettingsRecord();
        settings.update({{"userId", userId}, {"totalScore", 200}, {"point", 50}, {"highScore", 100}});
        game::Record store = game::newStoreRecord();
        for (const auto& key : owned) store[key] = true;
        game::saveTable(settings, game::kSettingsFile);
        game::saveTable(store, game::kStoreFile);
        return loadSyncRecords();
    }
    // Runs one sync of the variant to its end.
    std::optional<SyncEnd> sync(V variant, std::shared_ptr<SyncRecords> records) {
        std::optional<SyncEnd> ended;
        SyncOptions options{st::kCloudAccessKey, st::kCloudSecretKey, [&](SyncEnd e) { ended = e; }, {}};
        auto running = syncProfile(variant, std::move(records), options, [] { return true; }, client);
        EXPECT_TRUE(waitFor([&] { return ended.has_value(); }));
        return ended;
    }
    // A profile field as the service keeps it.
    std::string serverField(const std::string& userId, std::string_view field) {
        auto profile = service->store().profile(userId);
        if (!profile) return "<no account>";
        for (const auto& [name, value] : *profile)
            if (name == field) return value;
        return "<no field>";
    }

    st::TempFolder docs, db;
    std::unique_ptr<server::Service> service;
    stallora::test::RecordingServer relay;
    platform::net::CurlHttpClient http{platform::net::HttpLimits{2'000, 5'000, 64 * 1024, 0}};
    CloudClient client{http, relay.baseUrl()};
};

// The service owns the second wok, the phone level 3: after any sync, both own both (the
// service stores a flag that a backup sends as 0 as not owned).
TEST_F(ServiceBackupTest, AfterEverySyncBothSidesOwnWhatEitherOwned) {
    const struct {
        V variant;
        const char* name;
    } cases[] = {
        {V::StartUp, "start-up"},
        {V::AfterSpending, "level selection"},
        {V::ZarvikLevelSelect, "zarvik level selection"},
        {V::CookingResult, "cooking result"},
        {V::SigningResult, "signing result"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        st::TempFolder phone;
        platform::storage::setDocumentsFolder(phone.path());
        std::string userId = accountWith("cook" + std::to_string(++n) + "@stall.hk",
                                         {.totalScore = 500, .points = 90, .highScore = 300, .flags = {"store_wok"}});
        EXPECT_EQ(sync(c.variant, phoneRecords(userId, {"level3"})), SyncEnd::BackupStored);

        game::Record store = game::loadStore();
        EXPECT_EQ(store["wok"], true);
        EXPECT_EQ(store["level3"], true);
        EXPECT_EQ(serverField(userId, "store_wok"), "1");
        EXPECT_EQ(serverField(userId, "level3"), "1");
        EXPECT_EQ(serverField(userId, "store_wok2"), "0") << "owned by neither";
        EXPECT_EQ(store["wok2"], false);
    }
    platform::storage::setDocumentsFolder(docs.path());
}

// A registration, a login, a backup and the bonus as the service receives them: the password
// travels once, in the registration's body; the user id only where a call has no body.
TEST_F(ServiceBackupTest, ThePasswordAndTheUserIdStayOutOfEveryUrl) {
    const std::string password = "wok123", email = "cook@stall.hk";
    std::vector<CloudEvent> events;
    client.init(st::kCloudAccessKey, st::kCloudSecretKey, [&](const CloudEvent& e) { events.push_back(e); });
    client.registerUser({{"email", email}, {"password", password}});
    ASSERT_TRUE(waitFor([&] { return events.size() == 1; }));
    const std::string userId = registeredUserId(events[0].response).value_or("");
    ASSERT_FALSE(userId.empty()) << events[0].response;

    game::Record settings = game::newSettingsRecord();
    settings.update({{"userId", userId}, {"email", email}, {"password", password}, {"totalScore", 700}, {"point", 60}});
    game::saveTable(settings, game::kSettingsFile);
    EXPECT_EQ(sync(V::AfterSpending, loadSyncRecords()), SyncEnd::BackupStored);
    EXPECT_EQ(serverField(userId, "totalScore"), "700") << "the backup was stored without its password";
    events.clear();
    client.init(st::kCloudAccessKey, st::kCloudSecretKey, [&](const CloudEvent& e) { events.push_back(e); });
    client.updateBonusProfile({{"type", "user"}, {"point", 10060}});
    ASSERT_TRUE(waitFor([&] { return events.size() == 1; }));

    const auto requests = relay.requests();
    ASSERT_EQ(requests.size(), 5u);  // register, login, profile, backup, bonus
    int backups = 0, bodiesWithPassword = 0;
    for (const auto& r : requests) {
        SCOPED_TRACE(r.method + " " + r.target);
        EXPECT_EQ(r.target.find(password), std::string::npos);
        if (r.body.find("password=" + urlEncode(password)) != std::string::npos) ++bodiesWithPassword;
        const bool profileRead = r.method == "GET" && r.target.find("mode=getProfile") != std::string::npos;
        if (!profileRead) {
            EXPECT_EQ(r.target.find(userId), std::string::npos);
        }
        if (r.target.rfind("/g/set_v4.php?", 0) == 0) {
            ++backups;
            EXPECT_NE(r.target.find("&password=&email="), std::string::npos) << "its place kept, empty";
        }
    }
    EXPECT_EQ(backups, 1);
    EXPECT_EQ(bodiesWithPassword, 1) << "the registration's body only";
}

}  // namespace
}  // namespace stallora::cloud::test

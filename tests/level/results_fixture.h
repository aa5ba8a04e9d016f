// The results overlay over a stand-in level scene, with real files in a temporary documents
// folder, the real HTTP client and the local cloud service on a free loopback port. Waiting for
// an answer polls the client in a bounded loop; game time only moves when a test advances it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/config.h"
#include "game/edition.h"
#include "game/globals.h"
#include "game/records.h"
#include "cloud/cloud_client.h"
#include "platform/alert/native_alert.h"
#include "platform/audio/recording_audio.h"
#include "platform/controls/text_field.h"
#include "platform/display/display.h"
#include "platform/net/curl_http_client.h"
#include "platform/runtime.h"
#include "platform/services/ads.h"
#include "platform/services/facebook.h"
#include "platform/storage/credential_store.h"
#include "platform/storage/documents.h"
#include "scenes/level/results_overlay.h"
#include "scenes/level/scoreboard.h"
#include "server/service.h"
#include "storage/temp_folder.h"

namespace stallora::level::testing {

inline constexpr const char* kAccessKey = "0123456789abcdef0123456789abcdef01234567";
inline constexpr const char* kSecretKey = "fedcba9876543210fedcba9876543210fedcba98";
inline constexpr const char* kBoard = "0123456789abcdef01234567";

// The level the results lie over: a background picture, and a count of restarts.
struct StandInLevel : platform::Scene {
    static inline int restarts = 0;
    void build(platform::Group& view) override {
        auto bg = platform::newRect(view, 480, 320, {90, 60, 40, 255});
        bg->name = "background";
    }
};
struct EmptyScene : platform::Scene {
    void build(platform::Group&) override {}
};

class ResultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::storage::setDocumentsFolder(docs.path());
        platform::storage::setCredentialStore(std::make_unique<platform::storage::MemoryCredentialStore>());
        game::setZarvikEdition(false);
        startService();
        game::Config c;
        c.cloudUrl = baseUrl();
        c.accessKey = kAccessKey;
        c.secretKey = kSecretKey;
        c.probeHost = "127.0.0.1";
        c.probePort = service->port();
        c.leaderboardId = kBoard;
        c.facebookAppId = "123456789012345";
        c.facebookZarvikAppId = "543210987654321";
        c.linkGameWebHost = "http://games.test/stallora";
        game::setConfig(c);
        client.setBaseAddress(baseUrl());
        game::globals() = game::Globals{};
        game::globals().have_ads = false;
        game::globals().NIMBRA_Access_Key = kAccessKey;
        game::globals().NIMBRA_Secret_Key = kSecretKey;
        platform::services::facebook().reset();
        platform::services::facebook().setForm(platform::services::FacebookForm::Scripted);
        platform::services::ads().reset();
        StandInLevel::restarts = 0;
        rt.scenes.add<StandInLevel>("level");
        rt.scenes.add<EmptyScene>("new_levelselect");
        rt.scenes.add<EmptyScene>("levelselect");
        rt.scenes.gotoScene("level");
        rt.step(0);
    }
    void TearDown() override {
        platform::controls::setKeyboardFocus(nullptr);
        platform::services::facebook().reset();
        if (service) service->stop();
    }

    void startService() {
        server::ServiceConfig config;
        config.accessKey = kAccessKey;
        config.secretKey = kSecretKey;
        config.leaderboardId = kBoard;
        config.dbPath = (db.path() / "cloud.db").string();
        server::ServiceOptions options;
        options.hashCost = server::HashCost::Minimum;
        options.log = [](const std::string&) {};
        service = std::make_unique<server::Service>(config, options);
        ASSERT_TRUE(service->start("127.0.0.1", 0));
    }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(service->port()) + "/g"; }

    // The level's clock has run out with this final score: the results step, as the level's
    // tick would call it (under the scene's owner).
    void endLevel(long long score, LevelKind kind = LevelKind::Cooking) {
        platform::OwnerScope scope(rt.scenes.currentScope());
        ScoreboardContext context;
        context.view = rt.scenes.view();
        context.kind = kind;
        context.score = score;
        context.store = game::loadStore();
        context.background = rt.stage().find("background");
        context.restart = [] { ++StandInLevel::restarts; };
        context.exitScene = kind == LevelKind::Signing ? "levelselect" : "new_levelselect";
        context.cloudClient = clientOverride ? clientOverride : &client;
        scoreboard(context);
    }
    // Ends the level and lets the overlay's elements appear.
    void endLevelAndShow(long long score, LevelKind kind = LevelKind::Cooking) {
        endLevel(score, kind);
        rt.advance(250);
    }

    ResultsOverlay* overlay() { return dynamic_cast<ResultsOverlay*>(rt.stage().find("scoreboard")); }
    platform::Node* find(const std::string& nameOrId) { return rt.stage().find(nameOrId); }
    platform::controls::Button* button(const std::string& id) {
        return dynamic_cast<platform::controls::Button*>(find(id));
    }
    platform::controls::TextField* entry() {
        return dynamic_cast<platform::controls::TextField*>(find("displayName"));
    }
    std::string text(const std::string& name) {
        auto* t = dynamic_cast<platform::Text*>(find(name));
        return t ? t->text() : "<none>";
    }
    void tapOn(const std::string& id) {
        platform::Node* n = find(id);
        ASSERT_NE(n, nullptr) << id;
        platform::Point c = n->contentBounds().centre();
        rt.tap(c.x, c.y);
    }

    // Polls the HTTP client and steps the loop until the condition holds (bounded).
    // The game's shared client is polled too (a real level talks through it).
    bool waitFor(const std::function<bool()>& done) {
        for (int i = 0; i < 1500 && !done(); ++i) {
            for (platform::net::HttpClient* c : clients()) {
                if (c->pending() > 0) c->waitForActivity(10);
                c->poll();
            }
            rt.step(0);
        }
        return done();
    }
    bool waitIdle() {
        return waitFor([&] {
            for (platform::net::HttpClient* c : clients())
                if (c->pending() > 0) return false;
            return true;
        });
    }
    std::vector<platform::net::HttpClient*> clients() {
        return {&http, &quickHttp, &platform::net::sharedHttpClient()};
    }
    game::Record settingsFile() const { return game::loadTable(game::kSettingsFile).value_or(game::Record()); }

    // An account on the service with these figures in its profile; returns its user id.
    std::string accountWithProfile(long long totalScore, long long points, long long highScore) {
        cloud::CloudClient setup(http, baseUrl());
        std::vector<cloud::CloudEvent> events;
        setup.init(kAccessKey, kSecretKey, [&](const cloud::CloudEvent& e) { events.push_back(e); });
        setup.registerUser({{"type", "user"}, {"displayName", "Server Side"}, {"email", ""}, {"fbusername", ""}});
        EXPECT_TRUE(waitFor([&] { return events.size() >= 1; }));
        std::string userId = events.at(0).response.size() > 6 ? events[0].response.substr(6) : "";
        setup.login({{"type", "user"}, {"userId", userId}});
        EXPECT_TRUE(waitFor([&] { return events.size() >= 2; }));
        game::Record backup = game::getBackupParam(game::newSettingsRecord(), game::newStoreRecord());
        backup["totalScore"] = totalScore;
        backup["point"] = points;
        backup["highScore"] = highScore;
        setup.updateProfile(backup);
        EXPECT_TRUE(waitFor([&] { return events.size() >= 3; }));
        EXPECT_EQ(events.at(2).response.rfind("done", 0), 0u) << events[2].response << events[2].error;
        return userId;
    }
    void saveSettings(const game::Record& s) { ASSERT_TRUE(game::saveTable(s, game::kSettingsFile)); }

    ::stallora::testing::TempFolder docs;
    ::stallora::testing::TempFolder db;
    std::unique_ptr<server::Service> service;
    platform::net::CurlHttpClient http{platform::net::HttpLimits{2'000, 5'000, 64 * 1024, 0}};
    // For tests of a service that does not answer: it gives up within half a second.
    platform::net::CurlHttpClient quickHttp{platform::net::HttpLimits{300, 500, 64 * 1024, 0}};
    cloud::CloudClient client{http, "http://127.0.0.1:1/g"};
    cloud::CloudClient* clientOverride = nullptr;  // a test's own client instead of `client`
    platform::Runtime rt{{.device = "iphone-old"}};  // 480 × 320 pixels: small screenshots
};

}  // namespace stallora::level::testing

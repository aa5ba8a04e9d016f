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
#include "common/fresh_phone.h"
#include "common/network_wait.h"
#include "common/service_accounts.h"
#include "common/stage_queries.h"
#include "common/test_keys.h"

namespace stallora::level::testing {

inline constexpr const char* kAccessKey = ::stallora::testing::kCloudAccessKey;
inline constexpr const char* kSecretKey = ::stallora::testing::kCloudSecretKey;
inline constexpr const char* kBoard = ::stallora::testing::kCloudBoard;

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

class ResultsTest : public ::testing::Test, protected ::stallora::testing::StageQueries {
protected:
    void SetUp() override {
        ::stallora::testing::freshPhone(docs.path());
        startService();
        game::Config c = ::stallora::testing::serviceGameConfig(baseUrl());
        c.probeHost = "127.0.0.1";
        c.probePort = service->port();
        c.linkGameWebHost = "http://games.test/stallora";
        game::setConfig(c);
        client.setBaseAddress(baseUrl());
        ::stallora::testing::useTestKeys();
        ::stallora::testing::noAds();
        ::stallora::testing::scriptedFacebook();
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
        service = ::stallora::testing::newLocalService((db.path() / "cloud.db").string());
        ASSERT_TRUE(service->start("127.0.0.1", 0));
    }
    std::string baseUrl() const { return ::stallora::testing::serviceUrl(service->port()); }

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
    platform::Runtime& stageRuntime() override { return rt; }
    platform::controls::TextField* entry() { return field("displayName"); }

    // Polls the HTTP client and steps the loop until the condition holds (bounded).
    // The game's shared client is polled too (a real level talks through it).
    bool waitFor(const std::function<bool()>& done) { return ::stallora::testing::pollClientsUntil(rt, clients(), done); }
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
        return ::stallora::testing::accountOnService(
            http, baseUrl(), {{"type", "user"}, {"displayName", "Server Side"}, {"email", ""}, {"fbusername", ""}},
            {.totalScore = totalScore, .points = points, .highScore = highScore},
            [this](const std::function<bool()>& done) { return waitFor(done); });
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

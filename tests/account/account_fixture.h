// The login, account and leaderboard scenes on a headless runtime, with real files in a
// temporary documents folder, a memory credential store, the real HTTP client and the local
// cloud service on a free loopback port. Waiting for an answer polls the client in a bounded
// loop; game time only moves when a test advances it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "cloud/cloud_client.h"
#include "game/config.h"
#include "game/edition.h"
#include "game/globals.h"
#include "game/records.h"
#include "platform/alert/native_alert.h"
#include "platform/controls/busy_indicator.h"
#include "platform/controls/button.h"
#include "platform/controls/scroll_list.h"
#include "platform/controls/text_field.h"
#include "platform/display/display.h"
#include "platform/log.h"
#include "platform/net/curl_http_client.h"
#include "platform/runtime.h"
#include "platform/services/ads.h"
#include "platform/services/facebook.h"
#include "platform/services/facebook_token.h"
#include "platform/storage/credential_store.h"
#include "platform/storage/documents.h"
#include "scenes/account/leaderboard_scene.h"
#include "scenes/account/login_scene.h"
#include "scenes/account/setup_scene.h"
#include "server/service.h"
#include "server/store.h"
#include "storage/temp_folder.h"
#include "common/fresh_phone.h"
#include "common/network_wait.h"
#include "common/service_accounts.h"
#include "common/stage_queries.h"
#include "common/test_keys.h"

namespace stallora::account::testing {

inline constexpr const char* kAccessKey = ::stallora::testing::kCloudAccessKey;
inline constexpr const char* kSecretKey = ::stallora::testing::kCloudSecretKey;
inline constexpr const char* kBoard = ::stallora::testing::kCloudBoard;
using ::stallora::testing::kFacebookAppId;

// What the scenes lead to but are not under test.
struct EmptyScene : platform::Scene {
    void build(platform::Group&) override {}
};

using ::stallora::testing::ServerProgress;

class AccountTest : public ::testing::Test, protected ::stallora::testing::StageQueries {
protected:
    void SetUp() override {
        ::stallora::testing::freshPhone(docs.path());
        startService();
        game::setConfig(::stallora::testing::serviceGameConfig(baseUrl()));
        client.setBaseAddress(baseUrl());
        ::stallora::testing::useTestKeys();
        ::stallora::testing::noAds();
        ::stallora::testing::scriptedFacebook();
        // Sign-ins get their tokens from the test's service, as from the development service.
        platform::services::facebook().setTokenIssuer(::stallora::testing::standInIssuerUrl(service->port()), &http);
        platform::setConsoleSink([this](const std::string& line) { lines.push_back(line); });
        AccountServices services{.client = &client, .networkReachable = [this] { return online; }};
        rt.scenes.add(kLoginScene, [services] { return std::make_unique<LoginScene>(services); });
        rt.scenes.add(kSetupScene, [services] { return std::make_unique<SetupScene>(services); });
        rt.scenes.add(kLeaderboardScene, [services] { return std::make_unique<LeaderboardScene>(services); });
        for (const char* name : {"loadmainmenu", "mainmenu", "blank"}) rt.scenes.add<EmptyScene>(name);
    }
    void TearDown() override {
        rt.scenes.leave();
        platform::controls::setKeyboardFocus(nullptr);
        platform::controls::hideBusyIndicator();
        for (int i = 0; i < 10 && platform::alert::answerAlert(1).empty(); ++i) rt.step(0);
        platform::services::facebook().setTokenIssuer("");
        platform::services::facebook().reset();
        platform::setConsoleSink(nullptr);
        game::setZarvikEdition(false);
        if (service) service->stop();
    }

    void useDocuments(const std::filesystem::path& folder) { platform::storage::setDocumentsFolder(folder); }

    void startService() {
        service = ::stallora::testing::newLocalService((db.path() / "cloud.db").string());
        ASSERT_TRUE(service->start("127.0.0.1", 0));
    }
    std::string baseUrl() const { return ::stallora::testing::serviceUrl(service->port()); }

    void enter(const std::string& scene) {
        rt.scenes.gotoScene(scene);
        rt.step(0);
    }
    const std::string& scene() const { return rt.scenes.currentName(); }

    // Polls the HTTP client and steps the loop (without moving time) until the condition holds.
    bool waitFor(const std::function<bool()>& done) { return ::stallora::testing::pollClientsUntil(rt, {&http}, done); }
    bool waitIdle() {
        return waitFor([&] { return http.pending() == 0; });
    }

    // An account on the service (an e-mail account when an address is given) whose profile
    // holds this progress; returns its user id.
    std::string accountWith(const ServerProgress& progress, const std::string& email = "",
                            const std::string& password = "", const std::string& displayName = "Server Side") {
        game::Record registration = {{"displayName", displayName}};
        if (!email.empty()) registration["email"] = email;
        if (!password.empty()) registration["password"] = password;
        if (!email.empty() && password.empty()) {
            // A Facebook player's name: taken only with Facebook's token for it.
            const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::system_clock::now().time_since_epoch()).count();
            registration["accessToken"] = platform::services::signFacebookToken(
                ::stallora::testing::kFacebookTokenKey, "100000000000777", email, now + 600);
        }
        return ::stallora::testing::accountOnService(http, baseUrl(), registration, progress,
                                                     [this](const std::function<bool()>& done) { return waitFor(done); });
    }
    // A profile field as the server keeps it.
    std::string serverField(const std::string& userId, const std::string& field) {
        auto profile = service->store().profile(userId);
        if (!profile) return "<no account>";
        for (const auto& [name, value] : *profile)
            if (name == field) return value;
        return "<no field>";
    }

    void saveSettings(const game::Record& s) { ASSERT_TRUE(game::saveTable(s, game::kSettingsFile)); }
    game::Record settingsFile() const { return game::loadTable(game::kSettingsFile).value_or(game::Record()); }
    // The settings file as it lies on disk (the loaders bring the password in from the store).
    game::Record rawSettingsFile() const {
        std::ifstream in(docs.path() / game::kSettingsFile);
        return game::Record::parse(in, nullptr, false);
    }
    game::Record storeFile() const { return game::loadTable(game::kStoreFile).value_or(game::Record()); }

    platform::Runtime& stageRuntime() override { return rt; }
    // Types into a field as a person would: a tap gives it the keyboard, then the text.
    void typeInto(const std::string& id, const std::string& typed) {
        tapOn(id);
        rt.input.text(typed);
    }
    // The front-most alert, or an empty one.
    platform::alert::OpenAlert frontAlert() const {
        auto open = platform::alert::openAlerts();
        return open.empty() ? platform::alert::OpenAlert{} : open.back();
    }
    std::size_t alertCount() const { return platform::alert::openAlerts().size(); }
    int countLines(const std::string& line) const { return int(std::count(lines.begin(), lines.end(), line)); }
    // The console lines, in order, that are among `wanted` or are the account listener's.
    std::vector<std::string> linesAmong(const std::vector<std::string>& wanted) const {
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (std::find(wanted.begin(), wanted.end(), l) != wanted.end() || l.rfind("authListener ", 0) == 0)
                out.push_back(l);
        return out;
    }

    ::stallora::testing::TempFolder docs;
    ::stallora::testing::TempFolder db;
    std::unique_ptr<server::Service> service;
    platform::net::CurlHttpClient http{platform::net::HttpLimits{2'000, 5'000, 64 * 1024, 0}};
    cloud::CloudClient client{http, "http://127.0.0.1:1/g"};
    bool online = true;
    std::vector<std::string> lines;
    platform::Runtime rt{{.device = "iphone-old"}};  // 480 × 320 pixels, a phone (not the simulator)
};

}  // namespace stallora::account::testing

// The cloud service fails at one step of a chain: stopped, slow beyond the time-out, answering
// garbage or bytes that are not HTTP, or closing the connection mid-answer. The results screen
// carries on offline, its buttons work, and what was saved is whole and lost nothing: the level's
// totals are there, and the server's copy only when its profile really arrived. The real results
// screen and the real HTTP client, against a stand-in service on 127.0.0.1 that gives up nothing
// but the faulted step.
#include <gmock/gmock.h>

#include "common/poll_until.h"
#include "fault_server.h"
#include "level/results_fixture.h"
#include "scenes/shop/spending.h"

namespace stallora::level::testing {

using reliability::Fault;
using reliability::FaultServer;

// The service's answers to the game's calls: a profile ahead of the device (9000 total, 700
// credits, noodles owned), every write taken.
std::string serviceAnswer(const std::string& target) {
    const auto has = [&](const char* part) { return target.find(part) != std::string::npos; };
    if (has("mode=login")) return R"({"auth_token":"tok1"})";
    if (has("mode=getProfile")) return R"([{"totalScore":"9000","points":"700","highScore":"900","store_noodle":"1"}])";
    if (has("mode=updateProfile")) return "done: stored";
    if (has("set_v3.php")) return "done01u9";
    if (has("submitHighScore")) return "done";
    return "erro: unknown call";
}

namespace {

struct ChainStep {
    const char* chain;
    const char* step;
    const char* targetPart;  // of the request that meets the fault
};

class CloudFaultTest : public ResultsTest {
protected:
    // The results screen of a cooking level scoring 100, talking to `service`.
    void endLevelAgainst(FaultServer& service, const game::Record& settings) {
        faulty = std::make_unique<cloud::CloudClient>(quickHttp, service.baseUrl());
        clientOverride = faulty.get();
        saveSettings(settings);
        game::saveTable(game::newStoreRecord(), game::kStoreFile);
        endLevelAndShow(100);
    }
    void leave() {
        waitIdle();
        if (overlay()) overlay()->removeSelf();
        rt.step(0);
        clientOverride = nullptr;
        faulty.reset();
    }
    // What every outcome keeps: whole files holding the level's result, a screen that answers.
    void expectCarriesOn() {
        auto settings = game::loadTable(game::kSettingsFile);
        auto store = game::loadTable(game::kStoreFile);
        ASSERT_TRUE(settings && store) << "both files are whole JSON objects";
        EXPECT_EQ((*settings)["scores"][0], 700) << "the level's ten best";
        EXPECT_GE(game::recordInt(*settings, "totalScore"), 5100) << "the level's score is in the total";
        ASSERT_NE(overlay(), nullptr);
        for (const char* id : {"restart", "exit", "fbBtn"}) EXPECT_TRUE(button(id)->isEnabled()) << id;
    }

    std::unique_ptr<cloud::CloudClient> faulty;
};

TEST_F(CloudFaultTest, TheResultsSyncCarriesOnOfflineAtEveryStep) {
    const ChainStep steps[] = {
        {"sync", "login", "mode=login"},
        {"sync", "profile", "mode=getProfile"},
        {"sync", "backup", "mode=updateProfile"},
    };
    game::Record settings = game::newSettingsRecord();
    settings.update({{"userId", "u1"}, {"totalScore", 5000}, {"point", 3000}, {"highScore", 700},
                     {"submittedHighScore", 700}, {"scores", {700, 0, 0, 0, 0, 0, 0, 0, 0, 0}}});
    for (const ChainStep& s : steps) {
        for (Fault fault : reliability::kAllFaults) {
            SCOPED_TRACE(std::string(s.step) + ", " + reliability::faultName(fault));
            FaultServer service(serviceAnswer);
            service.inject(s.targetPart, fault);
            endLevelAgainst(service, settings);
            ASSERT_TRUE(waitIdle());
            expectCarriesOn();

            // The server's copy is merged only once its profile has come. A refused login still
            // asks for the profile; a stopped service answers nothing after.
            const bool profileCame = std::string(s.step) == "backup" || (std::string(s.step) == "login" && fault != Fault::Stopped);
            game::Record saved = *game::loadTable(game::kSettingsFile);
            EXPECT_EQ(saved["totalScore"], profileCame ? 9000 : 5100);
            EXPECT_EQ(saved["point"], profileCame ? 700 : 3010);
            EXPECT_EQ((*game::loadTable(game::kStoreFile))["noodle"], profileCame);
            EXPECT_EQ(saved["userId"], "u1");
            leave();
        }
    }
}

TEST_F(CloudFaultTest, TheSubmissionEndsUsableAtEveryStep) {
    const ChainStep steps[] = {
        {"submission", "registration", "set_v3.php"},
        {"submission", "login", "mode=login"},
        {"submission", "submission", "submitHighScore"},
        {"submission", "none", "no request has this"},
    };
    game::Record settings = game::newSettingsRecord();  // no user id: the press registers first
    settings.update({{"totalScore", 5000}, {"point", 3000}, {"highScore", 700}, {"submittedHighScore", 0},
                     {"scores", {700, 0, 0, 0, 0, 0, 0, 0, 0, 0}}});
    for (const ChainStep& s : steps) {
        for (Fault fault : reliability::kAllFaults) {
            const std::string step = s.step;
            if (step == "none" && fault != reliability::kAllFaults[0]) continue;  // no fault: once is enough
            SCOPED_TRACE(step + ", " + reliability::faultName(fault));
            FaultServer service(serviceAnswer);
            service.inject(s.targetPart, fault);
            endLevelAgainst(service, settings);
            ASSERT_NE(entry(), nullptr);
            entry()->setText("Fault Tester");
            tapOn("submit");
            ASSERT_TRUE(waitFor([&] {
                FormState state = overlay()->formState();
                return state == FormState::Failed || state == FormState::Submitted;
            }));
            ASSERT_TRUE(waitIdle());
            expectCarriesOn();

            // A refused or failed login still submits (the leaderboard answers for itself); a
            // stopped service answers nothing after.
            const bool submitted = step == "none" || (step == "login" && fault != Fault::Stopped);
            EXPECT_EQ(overlay()->formState(), submitted ? FormState::Submitted : FormState::Failed);
            if (!submitted) {
                EXPECT_EQ(button("submit")->label(), "Retry");
            }
            game::Record saved = *game::loadTable(game::kSettingsFile);
            EXPECT_EQ(saved["userId"], step == "registration" ? "" : "u9") << "a registered id is never lost";
            EXPECT_EQ(saved["submittedHighScore"], submitted ? 700 : 0) << "the best of the ten waits until accepted";
            EXPECT_EQ(saved["totalScore"], 5100);
            EXPECT_EQ(saved["point"], 3010);
            leave();
        }
    }
}

}  // namespace
}  // namespace stallora::level::testing

namespace stallora::shop::testing {
namespace {

using reliability::Fault;
using reliability::FaultServer;

// The level selection's and the shop's sync after spending credits, on the game's shared cloud
// client pointed at the faulty service, with a client that gives up within half a second.
class SpendingSyncFaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::storage::setDocumentsFolder(docs.path());
        platform::storage::setCredentialStore(std::make_unique<platform::storage::MemoryCredentialStore>());
        cloud::cloud().setHttpClient(http);
        game::globals().NIMBRA_Access_Key = "ak";
        game::globals().NIMBRA_Secret_Key = "sk";
    }
    void TearDown() override {
        cloud::cloud().setHttpClient(platform::net::sharedHttpClient());
        game::setConfig({});
    }

    ::stallora::testing::TempFolder docs;
    platform::net::CurlHttpClient http{platform::net::HttpLimits{300, 500, 64 * 1024, 0}};
};

TEST_F(SpendingSyncFaultTest, APurchaseSurvivesTheServiceFailingAtEveryStepOfItsSync) {
    const char* steps[][2] = {{"login", "mode=login"}, {"profile", "mode=getProfile"}, {"backup", "mode=updateProfile"}};
    for (const auto& [step, part] : steps) {
        for (Fault fault : reliability::kAllFaults) {
            SCOPED_TRACE(std::string(step) + ", " + reliability::faultName(fault));
            FaultServer service(level::testing::serviceAnswer);
            service.inject(part, fault);
            game::Config config;
            config.probePort = service.port();
            game::setConfig(config);
            cloud::cloud().setBaseAddress(service.baseUrl());

            // The shop: a wok for 500 credits, saved as spending saves, then the quiet sync.
            auto records = std::make_shared<cloud::SyncRecords>(cloud::SyncRecords{game::loadSettings(), game::loadStore()});
            records->settings.update({{"userId", "u1"}, {"totalScore", 5000}, {"point", 2500}});
            records->store["wok2"] = true;
            saveSpending(*records);
            records = std::make_shared<cloud::SyncRecords>(cloud::SyncRecords{records->settings, records->store});
            ASSERT_TRUE(syncAfterSpending(records));
            ASSERT_TRUE(stallora::test::pollUntil(http, [&] { return http.pending() == 0; }));

            const bool profileCame = std::string(step) == "backup" || (std::string(step) == "login" && fault != Fault::Stopped);
            game::Record settings = *game::loadTable(game::kSettingsFile);
            game::Record store = *game::loadTable(game::kStoreFile);
            EXPECT_EQ(store["wok2"], true) << "the purchase is never lost";
            EXPECT_EQ(store["noodle"], profileCame);
            EXPECT_EQ(settings["point"], profileCame ? 700 : 2500) << "credits move only with the server's total";
            EXPECT_EQ(settings["totalScore"], profileCame ? 9000 : 5000);
            std::filesystem::remove(docs.path() / game::kStoreFile);
            std::filesystem::remove(docs.path() / game::kSettingsFile);
        }
    }
}

}  // namespace
}  // namespace stallora::shop::testing

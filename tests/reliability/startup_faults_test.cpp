// The game's own start-up against a service that fails: the configuration, documents folder and
// credential store set up from the command line with the start-up probe, then the start-up steps,
// the splash and the login scene as the game wires it (the shared cloud client and the probe),
// with the service gone before the start or failing at a step of the login's sync. Every start
// reaches the main menu's loading screen once, says why when the service cannot be reached, and
// keeps the records whole, merging the server's copy only once its profile came.
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/startup.h"
#include "app/startup_state.h"
#include "cloud/cloud_client.h"
#include "common/console_catcher.h"
#include "game/config.h"
#include "game/records.h"
#include "platform/services/facebook.h"
#include "platform/storage/credential_store.h"
#include "platform/storage/documents.h"
#include "screen_faults.h"
#include "storage/scoped_env.h"
#include "storage/temp_folder.h"

namespace stallora::app {
namespace {

using reliability::Case;
using reliability::chainBound;
using reliability::Fault;
using reliability::FaultServer;
using stallora::testing::ScopedEnv;
using stallora::testing::TempFolder;

class StartUpFaultTest : public ::testing::Test {
protected:
    void TearDown() override {
        cloud::cloud().setHttpClient(platform::net::sharedHttpClient());
        platform::services::facebook().reset();
        platform::storage::setCredentialStore(std::make_unique<platform::storage::MemoryCredentialStore>());
        game::setConfig(game::Config());
    }

    // A phone that restored its progress once (so start-up logs in with its user id), with the
    // language chosen and the game's configuration pointing at `port`.
    void preparePhone(int port) {
        platform::storage::setDocumentsFolder(docs.path());
        platform::storage::setCredentialStore(std::make_unique<platform::storage::MemoryCredentialStore>());
        game::forgetHeldRecords();
        game::Record s = game::newSettingsRecord();
        s.update({{"userId", "u1"}, {"loginBypass", true}, {"totalScore", 5000}, {"point", 3000},
                  {"scores", {700, 0, 0, 0, 0, 0, 0, 0, 0, 0}}});
        ASSERT_TRUE(game::saveTable(s, game::kSettingsFile));
        ASSERT_TRUE(game::saveTable(game::newStoreRecord(), game::kStoreFile));
        ASSERT_TRUE(game::saveTable({{"lang", "en"}}, game::kLanguageFile));
        const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/g";
        std::ofstream(configFile()) << nlohmann::json{
            {"cloud", {{"url", url}, {"accessKey", "ak"}, {"secretKey", "sk"}}},
            {"probe", {{"host", "127.0.0.1"}, {"port", port}}}}.dump();
    }
    std::string configFile() const { return (dir.path() / "stallora.json").string(); }

    TempFolder dir, docs;
    // No session bus: the file store in a data folder of the test's own is the one chosen.
    ScopedEnv bus{"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (dir.path() / "no-bus").string()};
    ScopedEnv runtimeDir{"XDG_RUNTIME_DIR", std::nullopt};
    ScopedEnv data{"XDG_DATA_HOME", (dir.path() / "data").string()};
    reliability::WatchedHttp quick;
};

TEST_F(StartUpFaultTest, TheGamesOwnStartUpReachesTheMainMenuOnceWhateverTheServiceDoes) {
    const reliability::Step gone{"service gone before the start", "no request has this"};
    std::vector<Case> cases = {{gone, Fault::Stopped, std::nullopt}};
    for (const Case& c : reliability::casesOf({{"login", "mode=login"}, {"profile", "mode=getProfile"}, {"backup", "mode=updateProfile"}}))
        if (!c.leaveAt) cases.push_back(c);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what());
        FaultServer faulty(level::testing::serviceAnswer);
        faulty.inject(c.fault.part, c.kind);
        int port = faulty.port();
        if (c.fault.name == gone.name) {
            FaultServer stopped(level::testing::serviceAnswer);
            port = stopped.port();  // nothing listens there once it is gone
        }
        preparePhone(port);

        stallora::testing::ConsoleCatcher console;
        const std::string configArg = configFile(), docsArg = docs.path().string();
        const char* argv[] = {"stallora", "--config", configArg.c_str(), "--documents", docsArg.c_str()};
        setUpConfigAndRecords(5, argv);
        platform::Runtime rt{{.device = "iphone"}};
        startUp(rt);
        cloud::cloud().setHttpClient(quick);
        platform::services::facebook().setForm(platform::services::FacebookForm::Scripted);

        // The splash, then the login and its sync, then the exit a second later.
        const platform::Millis bound = 4500 + chainBound(3) + 1000;
        ASSERT_TRUE(reliability::settle(rt, {&quick}, [&] { return rt.scenes.currentName() == "loadmainmenu"; }, bound))
            << "stuck on " << rt.scenes.currentName();
        ASSERT_TRUE(reliability::settle(rt, {&quick}, [&] { return quick.pending() == 0; }, chainBound(3)));
        rt.advance(100);
        EXPECT_TRUE(platform::services::facebook().calls().empty()) << "a restored player is not asked for Facebook";
        const auto count = [&](const std::string& line) {
            std::size_t n = 0;
            for (std::size_t at = console.text().find(line); at != std::string::npos; at = console.text().find(line, at + 1)) ++n;
            return n;
        };
        EXPECT_EQ(count("goTo loadmainmenu"), 1u);
        EXPECT_EQ(count("the online screens will say so until it can"), c.fault.name == gone.name ? 1u : 0u)
            << "start-up says why the service cannot be reached, only when it cannot";

        const bool profileCame = c.at("none") || c.at("backup") || (c.at("login") && !c.stopped());
        auto settings = game::loadTable(game::kSettingsFile);
        auto store = game::loadTable(game::kStoreFile);
        ASSERT_TRUE(settings && store) << "both files are whole JSON objects";
        EXPECT_EQ((*settings)["totalScore"], profileCame ? 9000 : 5000);
        EXPECT_EQ((*settings)["point"], profileCame ? 700 : 3000);
        EXPECT_EQ((*settings)["userId"], "u1");
        EXPECT_EQ((*settings)["scores"][0], 700);
        EXPECT_EQ((*store)["noodle"], profileCame);
        rt.scenes.leave();
    }
}

}  // namespace
}  // namespace stallora::app

// A whole road played by script through the game's own start-up and the headless driver, as a
// person would: tutorial, level, results, submission to the local cloud service, the share with
// "facebook login" and the alert.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "common/dump_boxes.h"
#include "common/scripted_game.h"
#include "common/service_accounts.h"
#include "game/records.h"
#include "platform/services/facebook.h"
#include "platform/storage/credential_store.h"
#include "platform/storage/documents.h"
#include "server/service.h"
#include "server/store.h"
#include "storage/temp_folder.h"

namespace stallora::level {
namespace {

using ::stallora::testing::kCloudBoard;

using ::stallora::testing::readJson;

// Searches depth first, testing a node before its children, so with duplicate names the first in
// document order wins. The result points into the caller's JSON, which must stay alive and
// unchanged while it is used; null means no match. Each node must be a JSON object, because
// value() throws on other types.
const nlohmann::json* findNode(const nlohmann::json& node, const std::string& id) {
    if (node.value("id", "") == id || node.value("name", "") == id) return &node;
    // The const operator[] may not be used with an absent key, so leaf nodes without "children"
    // are screened out first.
    if (node.contains("children"))
        for (const auto& c : node["children"])
            if (const auto* hit = findNode(c, id)) return hit;
    return nullptr;
}

TEST(ResultsScript, ALevelToItsEndThenSubmitAndShareByScript) {
    ::stallora::testing::TempFolder dir;
    auto at = [&](const std::string& name) { return (dir.path() / name).string(); };
    auto service = ::stallora::testing::newLocalService(at("cloud.db"));
    // Port 0 lets the system pick a free port. It is known only once the service has started, so
    // the configuration file that carries it is written afterwards.
    ASSERT_TRUE(service->start("127.0.0.1", 0));

    std::filesystem::create_directories(at("docs"));
    ::stallora::testing::writeServiceConfigFile(at("stallora.json"), service->port());
    // A best of 300 that was never submitted: the form waits at the end of the level.
    platform::storage::setDocumentsFolder(at("docs"));
    platform::storage::setCredentialStore(std::make_unique<platform::storage::MemoryCredentialStore>());
    game::Record settings = game::newSettingsRecord();
    settings["scores"] = {300, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    settings["highScore"] = 300;
    settings["username"] = "Script Cook";
    ASSERT_TRUE(game::saveTable(settings, game::kSettingsFile));

    {
        // The tutorial's OK, the loading screen, 90 s of an idle level, then the results.
        std::ofstream script(at("script.txt"));
        // Times are in milliseconds: 300 for the tap plus 90000 of play leaves 2700 of the 93000
        // for loading and the results to appear. The dump stands before the submit tap at the same
        // time because it has to catch the form still up. Likewise shared.json is dumped at 96500,
        // before the alert is answered at 96600.
        script << "0 scene tutorial\n"
               << "300 tap 180 125\n"
               << "93000 dump " << at("results.json") << "\n"
               << "93000 tap 120 -33\n"   // submit
               << "95000 dump " << at("submitted.json") << "\n"
               << "96000 tap 120 45\n"    // share
               << "96100 facebook login\n"
               << "96200 facebook login\n"
               << "96500 dump " << at("shared.json") << "\n"
               << "96600 alert 1\n"
               << "97000 quit\n";
    }
    ASSERT_EQ(::stallora::testing::runScriptInProcess(at("docs"), at("stallora.json"), at("script.txt")), 0);

    nlohmann::json results = readJson(at("results.json"));
    EXPECT_EQ(results["scene"], "playlevel");
    const auto* submit = findNode(results["root"], "submit");
    ASSERT_NE(submit, nullptr) << "the form is offered";
    EXPECT_EQ((*submit)["text"], "Submit High Score");
    const auto* entry = findNode(results["root"], "displayName");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ((*entry)["kind"], "field");
    EXPECT_EQ((*entry)["text"], "Script Cook");

    nlohmann::json submitted = readJson(at("submitted.json"));
    EXPECT_EQ(findNode(submitted["root"], "submit"), nullptr) << "the form is gone after the submission";
    game::Record saved = game::loadTable(game::kSettingsFile).value_or(game::Record());
    EXPECT_NE(game::recordText(saved, "userId"), "");
    // The stored best of 300 is what gets submitted, since the idle level itself scores 0.
    EXPECT_EQ(saved["submittedHighScore"], 300);
    auto board = service->store().leaderboard(kCloudBoard, 10);
    // The database is new in this temporary folder, so the one row can only come from this run;
    // the assertion also guards board[0].
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board[0].username, "Script Cook");

    nlohmann::json shared = readJson(at("shared.json"));
    const auto* alert = findNode(shared["root"], "alert");
    ASSERT_NE(alert, nullptr);
    std::ifstream posts(dir.path() / "docs" / platform::services::kFacebookPostsFile);
    std::string line;
    ASSERT_TRUE(std::getline(posts, line));
    // Posts are read as one JSON object per line. The shared message carries the score of the
    // level just ended, 0, and not the best of 300.
    EXPECT_EQ(nlohmann::json::parse(line)["fields"]["message"], "Just scored a 0 on Stallora!");
    platform::services::facebook().reset();
    service->stop();
}

}  // namespace
}  // namespace stallora::level

// The road from a fresh documents folder, played by script through the game's own start-up and
// the headless driver: start-up, the splash, the login (Facebook cancelled), the account screen,
// a sign-up with e-mail, the main menu, level 1 played to its end, the high score submitted, and
// the leaderboard showing it. The level selection is not built yet: the script jumps over it
// with the driver's "scene". The screenshots land in build/screenshots/account/.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "common/dump_boxes.h"
#include "common/scripted_game.h"
#include "common/service_accounts.h"
#include "frame/game_run.h"
#include "game/records.h"
#include "platform/services/facebook.h"
#include "platform/storage/credential_store.h"
#include "platform/storage/documents.h"
#include "server/service.h"
#include "server/store.h"
#include "storage/temp_folder.h"

namespace stallora::account {
namespace {

namespace fs = std::filesystem;
using ::stallora::testing::kCloudBoard;

using ::stallora::testing::readJson;

// Every node of a dump whose name or id is `key`, depth first.
std::vector<nlohmann::json> nodesNamed(const nlohmann::json& node, const std::string& key) {
    std::vector<nlohmann::json> out;
    if (node.value("id", "") == key || node.value("name", "") == key) out.push_back(node);
    if (node.contains("children"))
        for (const auto& c : node["children"])
            for (auto& hit : nodesNamed(c, key)) out.push_back(hit);
    return out;
}
std::string textOf(const nlohmann::json& dump, const std::string& key) {
    auto hits = nodesNamed(dump["root"], key);
    return hits.empty() ? "<none>" : hits.front().value("text", "<no text>");
}

// Level 1 from its start: a crab to the board, three cuts, into the right wok, stirred twice,
// the fire off, onto the plate and to table 0, whose guest (seed 7) orders a crab.
std::string crabForTableZero(int start) {
    return frame::scriptFrom(start, {
        {200, "touch-begin 194 77"}, {216, "touch-move 100 50"}, {232, "touch-move 26 26"},
        {248, "touch-end 26 26"},    {500, "tap 26 26"},         {900, "tap 26 26"},
        {1300, "tap 26 26"},         {1700, "touch-begin 26 26"}, {1716, "touch-move 15 50"},
        {1732, "touch-move 4 82"},   {1748, "touch-end 4 82"},   {4200, "tap 4 82"},
        {7200, "tap 4 82"},          {9400, "tap 6 145"},        {9600, "touch-begin 4 82"},
        {9616, "touch-move -60 60"}, {9632, "touch-move -132 37"}, {9648, "touch-end -132 37"},
        {9800, "touch-begin -132 35"}, {9816, "touch-move -132 0"}, {9832, "touch-move -135 -51"},
        {9848, "touch-end -135 -51"},
    });
}

TEST(AccountRoad, FromAFreshFolderToTheLeaderboardByScript) {
    ::stallora::testing::TempFolder dir;
    auto at = [&](const std::string& name) { return (dir.path() / name).string(); };
    auto service = ::stallora::testing::newLocalService(at("cloud.db"));
    ASSERT_TRUE(service->start("127.0.0.1", 0));
    fs::create_directories(at("docs"));
    ::stallora::testing::writeServiceConfigFile(at("stallora.json"), service->port());

    // The splash leads to the login at 4500 ms; the level starts 1000 ms after the tutorial's OK,
    // and its results come 90 s of business later.
    const int levelStart = 11400;
    const int resultsAt = levelStart + 93000;
    const fs::path shots = fs::path(STALLORA_BINARY_DIR) / "screenshots" / "account";
    fs::create_directories(shots);
    auto shot = [&](const char* name) { return (shots / name).string(); };
    {
        std::ofstream script(at("script.txt"));
        script << "1000 screenshot " << shot("splash.png") << "\n"
               << "4600 screenshot " << shot("login.png") << "\n"
               << "4600 dump " << at("login.json") << "\n"
               << "4700 facebook cancel\n"
               << "6200 screenshot " << shot("setup_new.png") << "\n"
               << "6200 dump " << at("setup_new.json") << "\n"
               << "6300 tap -40 -86\n"
               << "6310 text cook@stall.example\n"
               << "6400 tap -40 -46\n"
               << "6410 text wok123\n"
               << "6500 screenshot " << shot("setup_typed.png") << "\n"
               << "6600 tap 112 -46\n"  // save
               << "7500 screenshot " << shot("setup_restored.png") << "\n"
               << "7500 dump " << at("setup_restored.json") << "\n"
               << "7600 alert 1\n"
               << "7700 tap 218 -138\n"  // close
               << "7900 dump " << at("loadmainmenu.json") << "\n"
               << "9500 screenshot " << shot("mainmenu.png") << "\n"
               << "9500 dump " << at("mainmenu.json") << "\n"
               << "9600 tap 150 10\n"  // play
               // The level selection is not built yet: its choice of level 1 by hand, and the
               // draws started again so that table 0 asks for a crab.
               << "10000 set level 1\n"
               << "10000 set seed 7\n"
               << "10000 scene tutorial\n"
               << "10300 tap 180 125\n"
               << crabForTableZero(levelStart)
               << levelStart + 10500 << " screenshot " << shot("level.png") << "\n"
               << resultsAt << " dump " << at("results.json") << "\n"
               << resultsAt + 100 << " tap 120 -33\n"  // submit
               << resultsAt + 2000 << " screenshot " << shot("results.png") << "\n"
               << resultsAt + 2100 << " tap 165 92\n"  // exit, to the level selection
               << resultsAt + 2500 << " scene mainmenu\n"
               << resultsAt + 3500 << " tap 150 100\n"  // leaderboard
               << resultsAt + 4500 << " screenshot " << shot("leaderboard.png") << "\n"
               << resultsAt + 4500 << " dump " << at("leaderboard.json") << "\n"
               << resultsAt + 4600 << " quit\n";
    }
    // The in-process run takes the documents folder and the credential store as they are set.
    platform::storage::setDocumentsFolder(at("docs"));
    platform::storage::setCredentialStore(std::make_unique<platform::storage::MemoryCredentialStore>());
    ASSERT_EQ(::stallora::testing::runScriptInProcess(at("docs"), at("stallora.json"), at("script.txt")), 0);

    EXPECT_EQ(readJson(at("login.json"))["scene"], "login");
    nlohmann::json fresh = readJson(at("setup_new.json"));
    EXPECT_EQ(fresh["scene"], "setup") << "no Facebook, no bypass: the account screen";
    EXPECT_EQ(textOf(fresh, "loginState"), " - Login method: No login");

    nlohmann::json restored = readJson(at("setup_restored.json"));
    auto alerts = nodesNamed(restored["root"], "alert");
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].dump().find("\"Account created: your progress is backed up\""), std::string::npos)
        << "a new account takes the phone's progress";
    EXPECT_EQ(restored.dump().find("wok123"), std::string::npos) << "the password is masked";
    EXPECT_EQ(readJson(at("loadmainmenu.json"))["scene"], "loadmainmenu");
    EXPECT_EQ(readJson(at("mainmenu.json"))["scene"], "mainmenu");

    nlohmann::json results = readJson(at("results.json"));
    EXPECT_EQ(results["scene"], "playlevel");
    ASSERT_FALSE(nodesNamed(results["root"], "submit").empty()) << "a new best waits for its submission";

    game::Record saved = game::loadTable(game::kSettingsFile).value_or(game::Record());
    EXPECT_EQ(saved["email"], "cook@stall.example");
    EXPECT_EQ(saved["loginBypass"], true);
    const long long best = game::recordInt(saved, "highScore");
    EXPECT_GT(best, 0) << "the crab was served";
    EXPECT_EQ(saved["submittedHighScore"], best);
    auto account = service->store().findByEmail("cook@stall.example");
    ASSERT_TRUE(account.has_value());
    EXPECT_EQ(account->userId, game::recordText(saved, "userId"));
    auto board = service->store().leaderboard(kCloudBoard, 10);
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board[0].value, best);

    nlohmann::json shown = readJson(at("leaderboard.json"));
    EXPECT_EQ(shown["scene"], "leaderboard");
    EXPECT_EQ(textOf(shown, "highScore"), "Your High Score: " + std::to_string(best));
    auto rows = nodesNamed(shown["root"], "row");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["text"], "1. " + board[0].username + " - " + std::to_string(best));
    for (const char* name : {"splash.png", "mainmenu.png", "login.png", "setup_new.png", "setup_typed.png", "setup_restored.png", "level.png",
                             "results.png", "leaderboard.png"})
        EXPECT_GT(fs::file_size(shots / name), 1000u) << name;
    platform::services::facebook().reset();
    service->stop();
}

}  // namespace
}  // namespace stallora::account

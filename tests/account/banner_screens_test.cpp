// The account screen and the leaderboard as a player of the standard edition meets them, under
// the banner the main menu put up: the game's own start-up driven by script through the headless
// driver, against the local cloud service with three players on the board, on an iPhone and on a
// 16:9 Android phone. Their dumps show nothing read under the banner and no two read things
// overlapping; the screenshots land in build/screenshots/account/banner_*.png (copied into
// scenes/account/screenshots/ for its README).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "common/dump_boxes.h"
#include "common/scripted_game.h"
#include "common/service_accounts.h"
#include "platform/services/facebook.h"
#include "platform/storage/credential_store.h"
#include "platform/storage/documents.h"
#include "server/service.h"
#include "server/store.h"
#include "storage/temp_folder.h"

namespace stallora::account {
namespace {

namespace fs = std::filesystem;
using ::stallora::testing::DumpedBox;

using ::stallora::testing::readJson;

// What the dump's screen shows a player: the banner up, every read box clear of it and of each other.
std::vector<DumpedBox> expectReadWhole(const nlohmann::json& dump) {
    std::vector<DumpedBox> read;
    ::stallora::testing::readableBoxes(dump["root"], read);
    EXPECT_TRUE(::stallora::testing::findDumped(dump["root"], "adBanner").has_value()) << "the main menu's banner stays up";
    EXPECT_EQ(::stallora::testing::layoutFaults(dump["root"], read), std::vector<std::string>{});
    return read;
}

TEST(AccountBannerScreens, TheAccountScreenAndTheLeaderboardUnderTheMenusBannerByScript) {
    const fs::path shots = fs::path(STALLORA_BINARY_DIR) / "screenshots" / "account";
    fs::create_directories(shots);
    for (const char* device : {"iphone", "android-16x9"}) {
        SCOPED_TRACE(device);
        ::stallora::testing::TempFolder dir;
        auto at = [&](const std::string& name) { return (dir.path() / name).string(); };
        auto service = ::stallora::testing::newLocalService(at("cloud.db"));
        ASSERT_TRUE(service->start("127.0.0.1", 0));
        struct Entry {
            const char* userId;
            const char* name;
            long long value;
        } entries[] = {{"u1", "wok.master", 15200}, {"u2", "player42", 9800}, {"u3", "lin", 2040}};
        for (const Entry& e : entries) {
            ASSERT_TRUE(server::awaitWrite([&](auto done) {
                service->store().createAccount({.userId = e.userId, .username = e.name}, 0, done);
            }));
            ASSERT_TRUE(server::awaitWrite([&](auto done) {
                service->store().submitScore(::stallora::testing::kCloudBoard, e.userId, e.name, e.value, 0, done);
            }));
        }
        fs::create_directories(at("docs"));
        std::ofstream(at("docs/alertSettings.json")) << R"({"isDialogShow": true})";  // the notice was seen
        ::stallora::testing::writeServiceConfigFile(at("stallora.json"), service->port());
        const std::string name = std::string("banner_") + (std::string(device) == "iphone" ? "iphone" : "android");
        auto shot = [&](const char* screen) { return (shots / (name + "_" + screen + ".png")).string(); };
        {
            std::ofstream script(at("script.txt"));
            script << "0 scene mainmenu\n"
                   << "1500 tap -215 -5\n"  // the set-up button, below the banner
                   << "2000 screenshot " << shot("setup") << "\n"
                   << "2000 dump " << at("setup.json") << "\n"
                   << "2100 tap 218 -138\n"  // close: through the loading screen to the menu
                   << "4000 tap 150 100\n"   // leaderboard
                   << "5000 screenshot " << shot("leaderboard") << "\n"
                   << "5000 dump " << at("leaderboard.json") << "\n"
                   << "5100 quit\n";
        }
        platform::storage::setDocumentsFolder(at("docs"));
        platform::storage::setCredentialStore(std::make_unique<platform::storage::MemoryCredentialStore>());
        ASSERT_EQ(::stallora::testing::runScriptInProcess(at("docs"), at("stallora.json"), at("script.txt"), 7, "",
                                                          device),
                  0);

        nlohmann::json setup = readJson(at("setup.json"));
        EXPECT_EQ(setup["scene"], "setup");
        std::vector<DumpedBox> read = expectReadWhole(setup);
        for (const char* key : {"title", "loginState", "email", "password", "save", "close"})
            EXPECT_TRUE(std::any_of(read.begin(), read.end(), [&](const DumpedBox& b) { return b.key == key; })) << key;

        nlohmann::json board = readJson(at("leaderboard.json"));
        EXPECT_EQ(board["scene"], "leaderboard");
        std::vector<std::string> rows;
        for (const DumpedBox& b : expectReadWhole(board))
            if (b.key == "row") rows.push_back(b.text);
        EXPECT_EQ(rows, (std::vector<std::string>{"1. wok.master - 15200", "2. player42 - 9800", "3. lin - 2040"}));
        for (const char* screen : {"setup", "leaderboard"}) EXPECT_GT(fs::file_size(shot(screen)), 1000u) << screen;
        platform::services::facebook().reset();
        service->stop();
    }
}

}  // namespace
}  // namespace stallora::account

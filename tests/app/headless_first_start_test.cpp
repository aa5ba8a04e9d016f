// A person's first headless start of the game: the start-up login waits on the Facebook stand-in,
// and the console says which script line answers it (or how to get the sign-in dialog instead).
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "common/console_catcher.h"
#include "common/fresh_phone.h"
#include "common/scripted_game.h"
#include "common/service_accounts.h"
#include "platform/services/facebook.h"
#include "storage/temp_folder.h"

namespace stallora::app {
namespace {

class HeadlessFirstStart : public ::testing::Test {
protected:
    std::string at(const std::string& name) const { return (dir.path() / name).string(); }

    // The game from nothing, with the script; its console and the scene it was on at 20 s.
    std::string play(const std::string& lines, std::string& sceneAt20s) {
        auto service = ::stallora::testing::newLocalService(at("cloud.db"));
        EXPECT_TRUE(service->start("127.0.0.1", 0));
        ::stallora::testing::writeServiceConfigFile(at("stallora.json"), service->port());
        std::filesystem::create_directories(at("docs"));
        ::stallora::testing::freshPhone(at("docs"));
        std::ofstream(at("script.txt")) << lines << "20000 dump " << at("at20s.json") << "\n20000 quit\n";
        std::string console;
        {
            ::stallora::testing::ConsoleCatcher catcher;
            EXPECT_EQ(::stallora::testing::runScriptInProcess(at("docs"), at("stallora.json"), at("script.txt")), 0);
            console = catcher.text();
        }
        platform::services::facebook().reset();
        service->stop();
        std::ifstream dump(at("at20s.json"));
        sceneAt20s = nlohmann::json::parse(dump).value("scene", "");
        return console;
    }

    ::stallora::testing::TempFolder dir;
};

constexpr const char* kWaiting =
    "Facebook: the login waits for the script's answer, a line \"<ms> facebook login\" (or cancel, error); a line "
    "\"0 form facebook desktop\" shows the sign-in dialog instead";

int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST_F(HeadlessFirstStart, TheLoginThatWaitsOnTheScriptSaysWhichLineAnswersIt) {
    std::string scene;
    std::string console = play("", scene);
    EXPECT_EQ(scene, "login") << console;
    EXPECT_EQ(count(console, kWaiting), 1) << console;

    // The line it names moves the start on.
    console = play("5000 facebook login\n", scene);
    EXPECT_EQ(count(console, kWaiting), 1) << console;
    EXPECT_NE(scene, "login") << console;
}

TEST_F(HeadlessFirstStart, TheSignInDialogAsksNothingOfTheScript) {
    std::string scene;
    std::string console = play("0 form facebook desktop\n", scene);
    EXPECT_EQ(count(console, "Facebook: the login waits"), 0) << console;
}

}  // namespace
}  // namespace stallora::app

// The Zarvik edition's whole road by its own binary, from a fresh documents folder, against the
// local cloud service: the first-start language choice, the login, the account screen with a
// sign-up and the 10,000-credit bonus, the main menu with "Speical Edition", the Zarvik level
// selection, the signing tutorial, the signing level played by script to its results (whatever
// the fans ask for), and Exit back to "levelselect". The screenshots land in
// build/screenshots/zarvik_road/ (scenes/signing/README.md shows them).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/local_cloud.h"
#include "game_run.h"

namespace stallora::frame {
namespace {

namespace fs = std::filesystem;

// The signing level starts by 14.1 s (the tutorial's OK at 13 s, the loading picture's second).
constexpr int kLevelStart = 14100;

// One round at the signing table that serves whatever is asked: a book from the pile, four
// stamps, onto the plate, offered where it overlaps tables 0 and 1, then to table 2 if it came
// back, then five strokes of the comb (which count only while a photo is asked for).
std::string servingRound(int t) {
    return scriptFrom(t, {
        {0, "touch-begin 170 90"},    {16, "touch-move 100 90"},   {32, "touch-move 39 90"},
        {48, "touch-end 39 90"},      {500, "tap 39 100"},         {1000, "tap 39 100"},
        {1500, "tap 39 100"},         {2000, "tap 39 100"},        {2500, "touch-begin 39 95"},
        {2516, "touch-move 39 60"},   {2532, "touch-move 38 39"},  {2548, "touch-end 38 39"},
        {3000, "touch-begin 38 40"},  {3016, "touch-move -12 5"},  {3032, "touch-move -62 -30"},
        {3048, "touch-end -62 -30"},  {3600, "touch-begin 38 40"}, {3616, "touch-move 100 -6"},
        {3632, "touch-move 162 -53"}, {3648, "touch-end 162 -53"}, {4200, "touch-begin -195 112"},
        {4220, "touch-move -140 80"}, {4240, "touch-move -90 55"}, {4300, "touch-move -90 110"},
        {4340, "touch-move -90 55"},  {4400, "touch-move -90 110"}, {4440, "touch-move -90 55"},
        {4500, "touch-move -90 110"}, {4540, "touch-move -90 55"},  {4600, "touch-move -90 110"},
        {4640, "touch-move -90 55"},  {4700, "touch-end -90 55"},
    });
}

std::string roadScript() {
    std::ostringstream s;
    s << "4500 dump choice.json\n"
         "4500 screenshot road_language.png\n"
         "4600 tap 0 70\n"  // English
         "4700 dump login.json\n"
         "4800 facebook cancel\n"
         "6500 dump setup.json\n"
         "6500 screenshot road_setup.png\n"
         "6500 tap -40 -86\n"
         "6510 text fan@stall.example\n"
         "6600 tap -40 -46\n"
         "6610 text comb123\n"
         "6700 tap 112 -46\n"  // save: a new account
         "8100 alert 1\n"
         "8300 tap 0 96\n"  // the bonus
         "9600 alert 1\n"
         "9700 dump bonus.json\n"
         "9700 screenshot road_bonus.png\n"
         "9800 tap 218 -138\n"  // close
         "12000 dump menu.json\n"
         "12000 screenshot road_menu.png\n"
         "12100 tap 150 10\n"  // play
         "12400 dump select.json\n"
         "12400 screenshot road_levelselect.png\n"
         "12500 tap -145 126\n"  // the signing level
         "12800 dump tutorial.json\n"
         "12800 screenshot road_tutorial_sign.png\n"
         "13000 tap 180 125\n"  // OK
         << kLevelStart + 200 << " dump level.json\n";
    for (int round = 0; round < 11; ++round) s << servingRound(kLevelStart + 1000 + 5000 * round);
    s << kLevelStart + 11200 << " screenshot road_signing.png\n"
      << "75000 dump results.json\n"
         "75000 screenshot road_results.png\n"
         "75500 tap 165 92\n"  // Exit
         "76500 dump back.json\n"
         "76500 screenshot road_back.png\n"
         "76600 quit\n";
    return s.str();
}

std::string textOf(const nlohmann::json& dump, const std::string& name) {
    std::string found = "<none>";
    eachNode(dump["root"], [&](const nlohmann::json& n) {
        if ((n.value("name", "") == name || n.value("id", "") == name) && found == "<none>" && n.contains("text"))
            found = n["text"];
    });
    return found;
}

bool shows(const nlohmann::json& dump, const std::string& text) {
    bool found = false;
    eachNode(dump["root"], [&](const nlohmann::json& n) { found = found || n.value("text", "") == text; });
    return found;
}

TEST(ZarvikRoad, FromAFreshFolderThroughTheBonusToTheSigningLevelAndBack) {
    stallora::testing::LocalCloud service;
    const int port = service.port();

    GameFolder game;
    std::ofstream(game.file("stallora.json")) << nlohmann::json{
        {"cloud", {{"url", service.baseUrl()},
                   {"accessKey", stallora::testing::kCloudAccessKey},
                   {"secretKey", stallora::testing::kCloudSecretKey}}},
        {"probe", {{"host", "127.0.0.1"}, {"port", port}}},
        {"leaderboardId", stallora::testing::kCloudBoard},
        {"facebook", {{"appId", "123456789012345"}, {"zarvikAppId", "543210987654321"}}},
        {"ads", {{"appIdAndroid", "a15f2c3d4e5b6a7"}, {"appIdOther", "a1508d9e7f6c5b4"}}}}
                                                    .dump();
    GameRun run = game.run(roadScript(),
                           {"--config", game.file("stallora.json").string(), "--device", "iphone-old", "--seed", "7"},
                           "stallora-zarvik");
    ASSERT_EQ(run.status, 0) << run.err;

    // No language saved: the first start asks for one.
    EXPECT_EQ((*game.dump("choice.json"))["scene"], "startlanguage");
    EXPECT_EQ((*game.dump("login.json"))["scene"], "login");
    // Without the bonus the login goes on to the account screen, which offers it.
    auto setup = *game.dump("setup.json");
    EXPECT_EQ(setup["scene"], "setup");
    EXPECT_EQ(textOf(setup, "bonusTitle"), "Zarvik Apps Exclusive +10000 Credits");
    auto bonus = *game.dump("bonus.json");
    EXPECT_EQ(textOf(bonus, "bonus"), "Accepted");
    auto menu = *game.dump("menu.json");
    EXPECT_EQ(menu["scene"], "mainmenu");
    EXPECT_TRUE(shows(menu, "Speical Edition"));
    auto select = *game.dump("select.json");
    EXPECT_EQ(select["scene"], "levelselect");
    EXPECT_EQ(textOf(select, "creditsLine"), "Credits: 10000");
    EXPECT_EQ((*game.dump("tutorial.json"))["scene"], "tutorial_sign");
    auto level = *game.dump("level.json");
    EXPECT_EQ(level["scene"], "signlevel");
    EXPECT_EQ(textOf(level, "timeValue"), "60");

    // Served books (60) and photos (40): the score as it stood, with no factor.
    auto results = *game.dump("results.json");
    EXPECT_EQ(results["scene"], "signlevel");
    EXPECT_EQ(textOf(results, "timeValue"), "0");
    const long long score = std::stoll(textOf(results, "scoreValue"));
    EXPECT_GT(score, 0);
    EXPECT_EQ(score % 20, 0);
    EXPECT_EQ(textOf(results, "scoreLine"), "Score: $" + std::to_string(score));
    auto back = *game.dump("back.json");
    EXPECT_EQ(back["scene"], "levelselect");
    const long long credits = 10000 + (score + 5) / 10;
    EXPECT_EQ(textOf(back, "creditsLine"), "Credits: " + std::to_string(credits));
    EXPECT_EQ(textOf(back, "totalLine"), "Total Score: " + std::to_string(score));

    nlohmann::json settings;
    std::ifstream(game.documents() / "gameSettings.json") >> settings;
    EXPECT_EQ(settings["bonus_10000"], true);
    EXPECT_EQ(settings["point"], credits);
    EXPECT_EQ(settings["totalScore"], score);
    EXPECT_EQ(settings["email"], "fan@stall.example");
    // The results' quiet sync backed the round up on the service.
    platform::Runtime poller({.device = "iphone"});
    nlohmann::json profile = service.profile(poller, settings.value("userId", ""));
    EXPECT_EQ(profile.value("totalScore", ""), std::to_string(score)) << profile.dump();

    fs::path shots = fs::path(STALLORA_BINARY_DIR) / "screenshots" / "zarvik_road";
    fs::create_directories(shots);
    for (const char* name : {"road_language.png", "road_setup.png", "road_bonus.png", "road_menu.png",
                             "road_levelselect.png", "road_tutorial_sign.png", "road_signing.png", "road_results.png",
                             "road_back.png"}) {
        ASSERT_TRUE(fs::exists(game.file(name))) << name;
        fs::copy_file(game.file(name), shots / name, fs::copy_options::overwrite_existing);
    }
}

}  // namespace
}  // namespace stallora::frame

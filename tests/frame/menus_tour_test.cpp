// A whole road through the menus by the real game binaries, as a person would take it: start-up
// with a fresh documents folder, the splash, the login (left at once for the main menu), the main
// menu in each language through the language screen, and the Zarvik edition's first start. The
// screenshots land in build/screenshots/menus_*.png (scenes/menus/README.md shows them).
#include <gtest/gtest.h>

#include <filesystem>

#include "game_run.h"

namespace stallora::frame {
namespace {

namespace fs = std::filesystem;

// Copies the run's screenshots beside the build's others.
void keepScreenshots(const GameFolder& game, std::initializer_list<const char*> names) {
    fs::path shots = fs::path(STALLORA_BINARY_DIR) / "screenshots";
    fs::create_directories(shots);
    for (const char* name : names) {
        ASSERT_TRUE(fs::exists(game.file(name))) << name;
        fs::copy_file(game.file(name), shots / (std::string("menus_") + name), fs::copy_options::overwrite_existing);
    }
}

std::vector<std::string> texts(const nlohmann::json& dump) {
    std::vector<std::string> out;
    eachNode(dump["root"], [&](const nlohmann::json& n) {
        if (n.contains("text")) out.push_back(n["text"]);
    });
    return out;
}

bool shows(const nlohmann::json& dump, const std::string& text) {
    auto all = texts(dump);
    return std::find(all.begin(), all.end(), text) != all.end();
}

TEST(MenusTour, FromStartUpThroughTheSplashAndTheLoginToTheMenuInEachLanguage) {
    GameFolder game;
    // The language button stands at (-215, -85); the language screen's buttons at y -70, 0, 70.
    GameRun run = game.run(
        "0 dump splash_start.json\n"
        "1000 screenshot splash_partner.png\n"
        "3000 screenshot splash_developer.png\n"
        "4500 dump login.json\n"
        "4600 scene loadmainmenu\n"
        "5700 dump notice.json\n"
        "5700 screenshot mainmenu_notice.png\n"
        "5800 alert 1\n"
        "5800 tilt -1 0\n"
        "9000 screenshot mainmenu_en.png\n"
        "9000 dump mainmenu_en.json\n"
        "9100 tap -215 -85\n"
        "9200 screenshot language.png\n"
        "9300 tap 0 -70\n"
        "13000 screenshot mainmenu_zhtw.png\n"
        "13000 dump mainmenu_zhtw.json\n"
        "13100 tap -215 -85\n"
        "13200 tap 0 0\n"
        "17000 screenshot mainmenu_zhcn.png\n"
        "17000 dump mainmenu_zhcn.json\n"
        "17100 quit\n",
        {"--device", "android-medium", "--seed", "5"});
    ASSERT_EQ(run.status, 0) << run.err;

    EXPECT_EQ((*game.dump("splash_start.json"))["scene"], "splash");
    EXPECT_EQ((*game.dump("login.json"))["scene"], "login");
    EXPECT_FALSE(run.printed("Placeholder scene: login")) << "the login is a scene of its own";
    bool loadingPicture = false;
    eachNode((*game.dump("login.json"))["root"], [&](const nlohmann::json& n) {
        loadingPicture = loadingPicture || n.value("image", "") == "images/loadingbg.png";
    });
    EXPECT_TRUE(loadingPicture) << "the login shows the loading picture";
    // The first visit on an Android installation shows the notice once.
    auto notice = *game.dump("notice.json");
    EXPECT_EQ(notice["scene"], "mainmenu");
    EXPECT_EQ(nodesOfKind(notice, "alert").size(), 1u);
    auto en = *game.dump("mainmenu_en.json");
    EXPECT_TRUE(nodesOfKind(en, "alert").empty());
    EXPECT_TRUE(shows(en, "Play Now"));
    EXPECT_TRUE(shows(en, "Total Score"));
    EXPECT_EQ(en["tilt"]["xGravity"], -1);
    EXPECT_TRUE(run.printed("language languageSettings.lang zhtw"));
    EXPECT_TRUE(shows(*game.dump("mainmenu_zhtw.json"), "開 始"));
    EXPECT_TRUE(run.printed("language languageSettings.lang zhcn"));
    auto zhcn = *game.dump("mainmenu_zhcn.json");
    EXPECT_EQ(zhcn["scene"], "mainmenu");
    EXPECT_TRUE(shows(zhcn, "开 始"));
    EXPECT_TRUE(nodesOfKind(zhcn, "alert").empty()) << "the notice never comes back";
    keepScreenshots(game, {"splash_partner.png", "splash_developer.png", "mainmenu_notice.png", "mainmenu_en.png",
                           "language.png", "mainmenu_zhtw.png", "mainmenu_zhcn.png"});
}

TEST(MenusTour, TheZarvikEditionChoosesALanguageFirstAndShowsItsLabel) {
    GameFolder game;
    GameRun run = game.run(
        "4500 dump choice.json\n"
        "4500 screenshot startlanguage.png\n"
        "4600 tap 0 70\n"
        "4700 dump login.json\n"
        "4800 scene loadmainmenu\n"
        "8000 screenshot mainmenu_zarvik.png\n"
        "8000 dump menu.json\n",
        {"--device", "android-medium", "--seed", "5"}, "stallora-zarvik");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ((*game.dump("choice.json"))["scene"], "startlanguage");
    EXPECT_EQ((*game.dump("login.json"))["scene"], "login");
    auto menu = *game.dump("menu.json");
    EXPECT_TRUE(shows(menu, "Speical Edition"));
    EXPECT_TRUE(nodesOfKind(menu, "alert").empty()) << "no notice in the Zarvik edition";
    keepScreenshots(game, {"startlanguage.png", "mainmenu_zarvik.png"});
}

}  // namespace
}  // namespace stallora::frame

// Pictures of the results over an ended kitchen, with and without the form, in each language
// (written to the build folder; the README of the results shows copies).
#include <filesystem>

#include "level_fixture.h"

namespace stallora::level::testing {
namespace {

namespace fs = std::filesystem;

TEST_F(LevelEndTest, ScreenshotsOfTheResultsInEachLanguage) {
    fs::path shots = fs::path(STALLORA_BINARY_DIR) / "screenshots";
    fs::create_directories(shots);
    struct Case {
        const char* lang;
        bool form;
    };
    for (Case c : {Case{"en", true}, {"en", false}, {"zhtw", true}, {"zhtw", false}, {"zhcn", true}, {"zhcn", false}}) {
        std::string name = std::string("results_") + c.lang + (c.form ? "_form" : "_star") + ".png";
        SCOPED_TRACE(name);
        game::saveTable({{"lang", c.lang}}, game::kLanguageFile);
        game::Record s = game::newSettingsRecord();
        s["username"] = "Rilva Fan";
        s["scores"] = {1250, 980, 640, 300, 120, 0, 0, 0, 0, 0};
        s["highScore"] = 1250;
        s["submittedHighScore"] = c.form ? 0 : 1250;
        saveSettings(s);
        idleToTheEnd();
        EXPECT_EQ(overlay()->flagRaised(), c.form);
        fs::path file = shots / name;
        ASSERT_TRUE(rt.screenshot(file.string()));
        EXPECT_GT(fs::file_size(file), 10'000u);
        rt.scenes.gotoScene("new_levelselect");
        rt.step(0);
    }
}

}  // namespace
}  // namespace stallora::level::testing

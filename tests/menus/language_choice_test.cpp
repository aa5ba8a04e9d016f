// The language choice: each button saves a record holding only its code and leads on.
#include <filesystem>
#include <fstream>

#include "menus_fixture.h"
#include "platform/controls/button.h"
#include "scenes/menus/language_choice.h"

namespace stallora::menus {
namespace {

TEST_F(MenusTest, EachLanguageButtonSavesOnlyItsCodeAndLeadsOn) {
    struct Scene {
        const char* name;
        const char* next;
    } scenes[] = {{"startlanguage", "login"}, {"language", "loadmainmenu"}};
    launch();
    for (const auto& scene : scenes) {
        for (const auto& button : kLanguageButtons) {
            SCOPED_TRACE(std::string(scene.name) + " " + button.id);
            // Whatever the old record held goes: the new one holds `lang` alone.
            std::ofstream(docs_.path() / game::kLanguageFile) << R"({"lang": "fr", "old": 1})";
            enter(scene.name);
            lines_.clear();
            audio().clear();
            tapOn(button.id);
            EXPECT_EQ(rt().scenes.currentName(), scene.next);
            EXPECT_EQ(savedLanguage(), game::Record({{"lang", button.code}}).dump());
            EXPECT_EQ(countLines(std::string("language languageSettings.lang ") + button.code), 1);
            EXPECT_EQ(countLines("Destory"), 1);
            ASSERT_FALSE(audio().played().empty());
            EXPECT_EQ(audio().played().front(), "sound/tapsound.mp3");
        }
    }
}

TEST_F(MenusTest, TheLanguageScreenShowsThreeLabelledButtonsOverTheBackdrop) {
    launch();
    enter("language");
    ASSERT_NE(find("backdrop"), nullptr);
    double lastY = -1e9;
    for (const auto& b : kLanguageButtons) {
        auto* button = dynamic_cast<platform::controls::Button*>(find(b.id));
        ASSERT_NE(button, nullptr) << b.id;
        EXPECT_EQ(button->label(), b.label);
        auto bounds = button->contentBounds();
        EXPECT_EQ(bounds.width(), 300);
        EXPECT_EQ(bounds.height(), 55);
        EXPECT_EQ(bounds.centre().x, 0);
        EXPECT_GT(bounds.centre().y, lastY) << "stacked top to bottom";
        lastY = bounds.centre().y;
    }
    // Nothing but a choice leaves: a tap beside the buttons and the wait change nothing.
    rt().tap(200, 0);
    rt().advance(5000);
    EXPECT_EQ(rt().scenes.currentName(), "language");
}

TEST_F(MenusTest, ThePressAfterTheFirstChoiceChangesNothing) {
    launch();
    enter("startlanguage");
    auto* zhcn = find("zhcnButton");
    auto* english = find("englishButton");
    ASSERT_TRUE(zhcn && english);
    auto a = zhcn->contentBounds().centre(), b = english->contentBounds().centre();
    // Two releases before the scene change takes place.
    rt().tap(a.x, a.y);
    rt().tap(b.x, b.y);
    rt().step(0);
    EXPECT_EQ(savedLanguage(), R"({"lang":"zhcn"})");
    EXPECT_EQ(countLines("language languageSettings.lang en"), 0);
}

TEST_F(MenusTest, AFailedSaveStillLeads) {
    launch();
    enter("language");
    // A folder where the file should be: the record cannot be written.
    std::filesystem::remove(docs_.path() / game::kLanguageFile);
    std::filesystem::create_directory(docs_.path() / game::kLanguageFile);
    tapOn("englishButton");
    EXPECT_EQ(rt().scenes.currentName(), "loadmainmenu");
}

TEST_F(MenusTest, TheZarvikFirstStartChoosesThenLogsIn) {
    launch("iphone", true);
    rt().advance(4500);
    ASSERT_EQ(rt().scenes.currentName(), "startlanguage");
    tapOn("zhcnButton");
    EXPECT_EQ(rt().scenes.currentName(), "login");
    EXPECT_EQ(savedLanguage(), R"({"lang":"zhcn"})");
}

}  // namespace
}  // namespace stallora::menus

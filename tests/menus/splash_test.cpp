// The splash: its timeline of fades and waits, and its two ways out.
#include <filesystem>
#include <fstream>

#include "menus_fixture.h"
#include "scenes/menus/splash.h"

namespace stallora::menus {
namespace {

// The partner logo fades in over 500 ms, holds until 2000, then cross-fades with the developer
// logo until 2500. The developer logo holds until 4000 and fades out by 4500. The fades are
// linear: 250 ms into a 500 ms fade the alpha is 0.5.
TEST_F(MenusTest, TheSplashFadesThePartnerThenTheDeveloperIn4500Ms) {
    launch("android-16x9");  // start-up enters the splash at 0 ms
    ASSERT_EQ(rt().scenes.currentName(), "splash");
    auto* partner = find("partnerLogo");
    auto* developer = find("developerLogo");
    ASSERT_TRUE(partner && developer);
    // Both stretched over the whole content area, the developer's above.
    for (auto* logo : {partner, developer}) {
        EXPECT_EQ(logo->contentBounds().width(), rt().content().width);
        EXPECT_EQ(logo->contentBounds().height(), rt().content().height);
    }
    EXPECT_LT(rt().scenes.view()->indexOf(*partner), rt().scenes.view()->indexOf(*developer));

    struct Moment {
        platform::Millis at;
        double partner, developer;
    } timeline[] = {
        {0, 0, 0},       {250, 0.5, 0},   {500, 1, 0},      {1200, 1, 0},   {2000, 1, 0},
        {2250, 0.5, 0.5}, {2500, 0, 1},   {3200, 0, 1},     {4000, 0, 1},   {4250, 0, 0.5},
    };
    for (const auto& m : timeline) {
        // advance takes a duration, so each absolute moment is turned into the distance from the
        // current clock. The rows must therefore stay in ascending order.
        rt().advance(m.at - rt().clock.now());
        SCOPED_TRACE(m.at);
        ASSERT_EQ(rt().clock.now(), m.at);
        EXPECT_EQ(rt().scenes.currentName(), "splash");
        EXPECT_NEAR(partner->alpha, m.partner, 1e-9);
        EXPECT_NEAR(developer->alpha, m.developer, 1e-9);
    }
    // Stopping one millisecond short and then stepping by 1 pins the exit to exactly 4500.
    rt().advance(4499 - rt().clock.now());
    EXPECT_EQ(rt().scenes.currentName(), "splash");
    rt().advance(1);
    EXPECT_EQ(rt().clock.now(), 4500);
    EXPECT_EQ(rt().scenes.currentName(), "login");
    EXPECT_EQ(countLines("Destory"), 1);
}

// What counts is the record as the loader leaves it. The standard edition's first start skips the
// choice because "en" has already been written, and "fr" skips it too although the menu would
// later change it.
TEST_F(MenusTest, TheSplashLeadsToTheLanguageChoiceOnlyWhileNoLanguageIsSaved) {
    struct Case {
        const char* name;
        bool zarvik;
        const char* saved;  // nullptr: a fresh documents folder
        const char* next;
    } cases[] = {
        {"standard, first start (the loader makes \"en\")", false, nullptr, "login"},
        {"zarvik, first start (the loader makes no lang)", true, nullptr, "startlanguage"},
        {"zarvik, chosen before", true, R"({"lang": "zhcn"})", "login"},
        {"a record without lang", false, "{}", "startlanguage"},
        {"a lang the menu would mend", false, R"({"lang": "fr"})", "login"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty folder before launch. Otherwise the "en" written in the first
        // case would still be there in the second and lead to the login.
        std::filesystem::remove_all(docs_.path());
        std::filesystem::create_directories(docs_.path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before launch reads it.
        if (c.saved) std::ofstream(docs_.path() / game::kLanguageFile) << c.saved;
        launch("iphone", c.zarvik);
        // No input moves it on: taps and keys change nothing.
        rt().tap(0, 0);
        rt().input.key("return");
        rt().advance(4499);
        EXPECT_EQ(rt().scenes.currentName(), "splash");
        rt().advance(1);
        EXPECT_EQ(rt().scenes.currentName(), c.next);
    }
}

// Only null and a missing key count as not chosen; an empty string does count as a choice.
TEST(SplashRules, AnyLangValueCountsAsChosen) {
    EXPECT_EQ(splashNextScene(game::Record{{"lang", "en"}}), "login");
    EXPECT_EQ(splashNextScene(game::Record{{"lang", ""}}), "login");
    EXPECT_EQ(splashNextScene(game::Record{{"lang", nullptr}}), "startlanguage");
    EXPECT_EQ(splashNextScene(game::Record::object()), "startlanguage");
}

}  // namespace
}  // namespace stallora::menus

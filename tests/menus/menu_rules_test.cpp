// The menu's small rules: the language fix-ups, gravity from tilt, the notice's condition.
#include <gtest/gtest.h>

#include "scenes/menus/menu_rules.h"
#include "scenes/menus/menu_texts.h"

namespace stallora::menus {
namespace {

// The fix-up works in place and returns whether it altered the record. A missing or null lang
// becomes "zhtw", while a value that is present but is not one of the three codes becomes "en".
// The match is exact, so "ZHTW" and the number 3 both end as "en".
TEST(MenuRules, TheLanguageRecordIsMendedToOneOfTheThreeCodes) {
    struct Case {
        const char* record;
        const char* lang;
        bool changed;
    } cases[] = {
        {R"({})", "zhtw", true},
        {R"({"lang": null})", "zhtw", true},
        {R"({"lang": "fr"})", "en", true},
        {R"({"lang": ""})", "en", true},
        {R"({"lang": 3})", "en", true},
        {R"({"lang": "ZHTW"})", "en", true},
        {R"({"lang": "zhtw"})", "zhtw", false},
        {R"({"lang": "zhcn"})", "zhcn", false},
        {R"({"lang": "en"})", "en", false},
    };
    for (const auto& c : cases) {
        game::Record r = game::Record::parse(c.record);
        EXPECT_EQ(fixLanguageRecord(r), c.changed) << c.record;
        EXPECT_EQ(r["lang"], c.lang) << c.record;
    }
}

// The axes are crossed and scaled differently: gx is -9.8 times the y reading, gy is just minus
// the x reading. In the last row y = 0.25 gives -2.45 and x = 0.5 gives -0.5.
TEST(MenuRules, GravityFollowsTheTiltReadings) {
    struct Case {
        double x, y;
        double gx, gy;
    } cases[] = {
        {0, 0, 0, 0},          // lying flat: almost weightless
        {0, 1, -9.8, 0},       // on its side: sideways at 9.8
        {0, -1, 9.8, 0},
        {-1, 0, 0, 1},         // upright: the vertical pull is minus the x reading, not times 9.8
        {0.5, 0.25, -2.45, -0.5},
    };
    for (const auto& c : cases) {
        platform::Point g = tiltGravity(c.x, c.y);
        EXPECT_DOUBLE_EQ(g.x, c.gx) << c.x << " " << c.y;
        EXPECT_DOUBLE_EQ(g.y, c.gy) << c.x << " " << c.y;
    }
}

// The notice needs the first flag set and the other two clear. Each later line flips a single flag
// of the passing case, so each flag is shown to hide the notice by itself.
TEST(MenuRules, TheNoticeShowsOnceOnAndroidOutsideTheZarvikEdition) {
    EXPECT_TRUE(showsNotice(true, false, false));
    EXPECT_FALSE(showsNotice(true, false, true));
    EXPECT_FALSE(showsNotice(true, true, false));
    EXPECT_FALSE(showsNotice(false, false, false));
}

// An unknown code such as "fr" falls back to the English texts instead of failing.
TEST(MenuTexts, EnglishForAnyOtherCodeAndTheNoticeNamesTheCredits) {
    EXPECT_STREQ(menuTexts("fr").play, "Play Now");
    EXPECT_STREQ(menuTexts("zhtw").play, "開 始");
    EXPECT_STREQ(menuTexts("zhcn").shop, "店 铺");
    EXPECT_EQ(noticeText("en"), "Good news!! Download 'Stallora Special Edition' from Zarvik Apps and enjoy 10,000 Credits for free!!");
    EXPECT_TRUE(noticeText("zhtw").ends_with("即享 10,000 金幣"));
    EXPECT_TRUE(noticeText("zhcn").ends_with("即享 10,000 金币"));
}

}  // namespace
}  // namespace stallora::menus

// The rules of the level choice without a screen: which levels are open, what a touch does to
// the records, the pages, and the composed texts in each language.
#include <gtest/gtest.h>

#include "game/records.h"
#include "scenes/menus/level_select_table.h"
#include "scenes/menus/level_unlocks.h"

namespace stallora::menus {
namespace {

// Checks the level rules on records held in memory, with no screen, files or network. Cases name a
// level by its number; this looks it up in the standard table, so prices and gates come from the
// game's own data. A LevelUnlocks is then given the records, touched, and the same records are
// read again to see what was spent and bought. Paging and the composed texts are checked on that
// table too.
const LevelEntry& levelOf(int n) {
    for (const auto& e : kStandardLevels)
        if (e.level == n) return e;
    // A reference cannot be empty, so a number that is not in the table ends the test here.
    throw std::out_of_range("no level");
}

// Starts from new records and sets only what a case needs. The pointer is shared: LevelUnlocks
// changes the very object the test reads afterwards.
std::shared_ptr<cloud::SyncRecords> records(long long credits, long long totalScore,
                                            std::initializer_list<const char*> owned = {}) {
    auto r = std::make_shared<cloud::SyncRecords>(cloud::SyncRecords{game::newSettingsRecord(), game::newStoreRecord()});
    r->settings["point"] = credits;
    r->settings["totalScore"] = totalScore;
    for (const char* k : owned) r->store[k] = true;
    return r;
}

TEST(LevelUnlocks, ATouchPlaysWaitsSendsToThePacksOrUnlocks) {
    struct Case {
        const char* what;
        int level;
        long long credits, totalScore;
        std::vector<const char*> owned;
        LevelTouch touch;
        long long creditsAfter;
        bool ownedAfter;
    };
    const Case cases[] = {
        {"level 1 is always open", 1, 0, 0, {}, LevelTouch::Play, 0, false},
        {"level 2 at a total of 5000 waits", 2, 99999, 5000, {}, LevelTouch::NotYet, 99999, false},
        {"level 2 at 5001 plays", 2, 0, 5001, {}, LevelTouch::Play, 0, false},
        {"credits equal to the price unlock and leave 0", 3, 2000, 0, {}, LevelTouch::Unlocked, 0, true},
        {"more credits leave the rest", 13, 70001, 0, {}, LevelTouch::Unlocked, 1, true},
        {"one credit short", 4, 3999, 0, {}, LevelTouch::ShortOfCredits, 3999, false},
        {"a bought level plays and costs nothing", 7, 9000, 0, {"level7"}, LevelTouch::Play, 9000, true},
        {"another level's key does not open it", 8, 0, 0, {"level7"}, LevelTouch::ShortOfCredits, 0, false},
    };
    for (const Case& c : cases) {
        auto r = records(c.credits, c.totalScore);
        for (const char* k : c.owned) r->store[k] = true;
        LevelUnlocks unlocks(r);
        const LevelEntry& entry = levelOf(c.level);
        // The touch itself spends and records the purchase. Level 13 with 70001 credits pays 70000
        // and keeps 1, while level 4 with 3999 is one short of 4000 and nothing changes.
        EXPECT_EQ(unlocks.touch(entry), c.touch) << c.what;
        EXPECT_EQ(game::recordInt(r->settings, "point"), c.creditsAfter) << c.what;
        // Only bought levels have a store key to look up. For levels 1 and 2 the case's last value
        // is not used.
        if (entry.gate == LevelGate::Bought) {
            EXPECT_EQ(game::recordBool(r->store, entry.storeKey), c.ownedAfter) << c.what;
        }
        // A second touch on what was just unlocked plays it.
        if (c.touch == LevelTouch::Unlocked) {
            // The credits may be 0 by now, as for level 3, so the purchase has to be looked at
            // before the price.
            EXPECT_EQ(unlocks.touch(entry), LevelTouch::Play) << c.what;
        }
    }
}

TEST(LevelUnlocks, LabelsFollowTheGates) {
    LevelUnlocks closed(records(0, 5000));
    EXPECT_EQ(closed.labelOf(levelOf(1)), LevelLabel::Play);
    EXPECT_EQ(closed.labelOf(levelOf(2)), LevelLabel::ScoreLock);
    EXPECT_EQ(closed.labelOf(levelOf(3)), LevelLabel::Unlock);
    // One point more opens level 2, and owning level 3 opens it with no credits at all.
    LevelUnlocks open(records(0, 5001, {"level3"}));
    EXPECT_EQ(open.labelOf(levelOf(2)), LevelLabel::Play);
    EXPECT_EQ(open.labelOf(levelOf(3)), LevelLabel::Play);
}

TEST(LevelPages, FourPagesOfThreeWithoutTheSigningLevel) {
    LevelPages pages{kStandardLevels, kSlotsPerPage};
    EXPECT_EQ(pages.pageCount(), 4);
    std::vector<int> seen;
    for (int p = 1; p <= 4; ++p) {
        ASSERT_EQ(pages.onPage(p).size(), 3u);
        for (const auto& e : pages.onPage(p)) seen.push_back(e.level);
    }
    // The order across the pages is checked as well as the contents. After 5 comes 7, so page 2 is
    // 4, 5, 7 with no gap for level 6.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13}));
    struct Case {
        long long page;
        int valid, next;
    };
    for (Case c : {Case{1, 1, 2}, Case{3, 3, 4}, Case{4, 4, 1}, Case{0, 1, 2}, Case{5, 1, 2}, Case{-2, 1, 2}}) {
        // Any page outside 1 to 4 becomes page 1.
        EXPECT_EQ(pages.validPage(c.page), c.valid) << c.page;
        // The next page is counted from the valid one: 5 counts as 1 and leads to 2, while 4 is
        // valid and goes round to 1.
        EXPECT_EQ(pages.nextPage(int(c.page)), c.next) << c.page;
    }
}

TEST(LevelTexts, ComposedInEachLanguage) {
    struct Case {
        const char* lang;
        const char* total;
        const char* unlock;
        const char* scoreLock;
        const char* info3;
        const char* info7;
    };
    const Case cases[] = {
        {"en", "Total Score: 800", "Unlock 2000 Cr", "Score >5000", "Time: 100s\nScore x1.2", "Time: 115s\nScore x1.25"},
        {"zhtw", "總分數: 800", "開 啟 2000 金 幣", "總得分 >5000", "時 間: 100s\n得 分 x1.2", "時 間: 115s\n得 分 x1.25"},
        {"zhcn", "总分数: 800", "开 启 2000 金 币", "总得分 >5000", "时 间: 100s\n得 分 x1.2", "时 间: 115s\n得 分 x1.25"},
        {"fr", "Total Score: 800", "Unlock 2000 Cr", "Score >5000", "Time: 100s\nScore x1.2", "Time: 115s\nScore x1.25"},
    };
    // "fr" has no texts of its own and gets the English ones, so an unknown language still shows a
    // readable screen.
    for (const Case& c : cases) {
        const LevelSelectTexts& t = levelSelectTexts(c.lang);
        EXPECT_EQ(totalLine(t, 800), c.total);
        EXPECT_EQ(unlockLabel(t, levelOf(3).price), c.unlock);
        EXPECT_EQ(scoreLockLabel(t), c.scoreLock);
        // Level 3 has a score factor, so a second line follows the time.
        EXPECT_EQ(infoLine(t, levelOf(3)), c.info3);
        EXPECT_EQ(infoLine(t, levelOf(7)), c.info7);
    }
    // Levels without a factor show only their time.
    EXPECT_EQ(infoLine(levelSelectTexts("en"), levelOf(2)), "Time: 95s");
    // Zeros at the end are dropped along with a bare point: 1.5 is not "1.50" and 2 is not "2.0".
    EXPECT_EQ(shortDecimal(1.55), "1.55");
    EXPECT_EQ(shortDecimal(1.5), "1.5");
    EXPECT_EQ(shortDecimal(2), "2");
}

}  // namespace
}  // namespace stallora::menus

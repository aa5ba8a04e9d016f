// The results step's rules, case by case.
#include <gtest/gtest.h>

#include <limits>

#include "scenes/level/results_rules.h"
#include "scenes/level/results_texts.h"

namespace stallora::level {
namespace {

// A tenth of the score, with halves going up: 25 gives 2.5 and so 3, 24 gives 2, 5 gives 1 and 4
// gives 0. Scores below zero earn 0 and never take credits away, so -25 is 0 and not -2 or -3.
TEST(EarnedCredits, TenthOfPositiveScoresHalvesUp) {
    struct Case {
        long long score, credits;
    };
    for (Case c : {Case{25, 3}, {24, 2}, {60, 6}, {5, 1}, {4, 0}, {15, 2}, {0, 0}, {-1, 0}, {-25, 0}, {-60, 0}})
        EXPECT_EQ(earnedCredits(c.score), c.credits) << c.score;
}

// The score joins the ten stored ones, the eleven are ordered from high to low and the lowest
// falls out. The new score can itself be the one that falls out.
TEST(TenBest, FinalScoreAlwaysTakesPart) {
    struct Case {
        const char* what;
        Scores stored;
        long long score;
        Scores expected;
    };
    // A fresh record counts as ten zeros, so -40 comes eleventh and is dropped. Among negatives,
    // -4 joins the -4 already there and -9 leaves. Equal scores are not merged: a second 90 takes
    // a place of its own.
    const Case cases[] = {
        {"fresh record, positive", {}, 120, {120, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"fresh record, zero", {}, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"negative sorts below zeros", {}, -40, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"negative among negatives", {5, -1, -2, -3, -4, -5, -6, -7, -8, -9}, -4,
         {5, -1, -2, -3, -4, -4, -5, -6, -7, -8}},
        {"full list drops the lowest", {90, 80, 70, 60, 50, 40, 30, 20, 10, 5}, 55,
         {90, 80, 70, 60, 55, 50, 40, 30, 20, 10}},
        {"below every entry leaves the list", {90, 80, 70, 60, 50, 40, 30, 20, 10, 5}, 1,
         {90, 80, 70, 60, 50, 40, 30, 20, 10, 5}},
        {"equal to the best sits beside it", {90, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 90, {90, 90, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(tenBest(c.stored, c.score), c.expected) << c.what;
}

// Starts from a new record so that the remaining keys exist as in a real file. The best is passed
// separately from the list, and a submitted value below it describes a best the leaderboard has
// not had yet.
game::Record settingsWith(long long total, long long point, Scores scores, long long high, long long submitted) {
    game::Record s = game::newSettingsRecord();
    s["totalScore"] = total;
    s["point"] = point;
    s["scores"] = scores;
    s["highScore"] = high;
    s["submittedHighScore"] = submitted;
    return s;
}

TEST(ApplyResult, TotalsAndFlag) {
    struct Case {
        const char* what;
        game::Record settings;
        long long score;
        long long total, point, high;
        bool flag;
    };
    // In these cases the flag is up exactly when the best after the level is above
    // submittedHighScore. With best 300, submitted 0 and score 10, the total goes from 500 to 510,
    // the credits from 50 to 51, and the flag is raised for the old 300, not for the 10.
    const Case cases[] = {
        {"fresh record: any score above 0 raises the flag", game::newSettingsRecord(), 25, 25, 3, 25, true},
        {"fresh record: 0 changes nothing and raises nothing", game::newSettingsRecord(), 0, 0, 0, 0, false},
        {"negative: totals untouched, no flag", settingsWith(100, 10, {100}, 100, 100), -30, 100, 10, 100, false},
        {"new best above the previous", settingsWith(500, 50, {300, 200}, 300, 300), 400, 900, 90, 400, true},
        {"equal to the submitted best: no flag", settingsWith(500, 50, {300, 200}, 300, 300), 300, 800, 80, 300,
         false},
        {"equal to an unsubmitted best: flag from the best", settingsWith(500, 50, {300, 200}, 300, 100), 300, 800,
         80, 300, true},
        {"best never submitted: every later level offers it", settingsWith(500, 50, {300, 200}, 300, 0), 10, 510, 51,
         300, true},
        {"lower score after a submitted best: highScore kept", settingsWith(500, 50, {300}, 300, 300), 20, 520, 52,
         300, false},
    };
    for (const Case& c : cases) {
        ResultsOutcome out = applyResult(c.settings, c.score);
        EXPECT_EQ(out.settings["totalScore"], c.total) << c.what;
        EXPECT_EQ(out.settings["point"], c.point) << c.what;
        EXPECT_EQ(out.settings["highScore"], c.high) << c.what;
        EXPECT_EQ(out.flag, c.flag) << c.what;
        // The outcome's credits are what this level earned, not the balance: a score of 400 gives
        // 40 here while "point" goes from 50 to 90.
        EXPECT_EQ(out.credits, earnedCredits(c.score)) << c.what;
        EXPECT_EQ(out.settings["scores"].size(), 10u) << c.what;
    }
}

TEST(ApplyResult, KeepsTheOtherKeysAndListsTheScore) {
    // The list is full and has a gap between -4 and -6. The score -5 lands there at index 5,
    // pushes -10 out and leaves -9 as the last entry.
    game::Record s = settingsWith(0, 0, {3, -1, -2, -3, -4, -6, -7, -8, -9, -10}, 3, 3);
    s["username"] = "Kim";
    s["userId"] = "u1";
    ResultsOutcome out = applyResult(s, -5);
    EXPECT_EQ(out.settings["username"], "Kim");
    EXPECT_EQ(out.settings["userId"], "u1");
    EXPECT_EQ(out.settings["scores"][5], -5);
    EXPECT_EQ(out.settings["scores"][9], -9);
}

TEST(ApplyResult, TotalsAndCreditsStopAtTheLargestWholeNumber) {
    // Run under the sanitizers in CI: a total that wrapped round would be reported as overflow.
    constexpr long long kMax = std::numeric_limits<long long>::max();
    struct Case {
        const char* what;
        long long total, point, score;
        long long wantTotal, wantPoint;
    };
    // The total grows by the score and the credits by a tenth of it, so their limits are set
    // apart: with a score of 1000, kMax - 1000 and kMax - 100 both reach kMax exactly, while kMax
    // - 1001 and kMax - 101 both stop one short.
    const Case cases[] = {
        {"both at the maximum", kMax, kMax, 1000, kMax, kMax},
        {"one short of the maximum", kMax - 1, kMax - 1, 25, kMax, kMax},
        {"exactly reaching it", kMax - 1000, kMax - 100, 1000, kMax, kMax},
        {"just below it", kMax - 1001, kMax - 101, 1000, kMax - 1, kMax - 1},
        {"the largest score on an empty record", 0, 0, kMax, kMax, kMax / 10 + 1},
        {"the largest score on a full record", kMax, kMax, kMax, kMax, kMax},
        {"a negative score leaves a full record as it is", kMax, kMax, -5, kMax, kMax},
    };
    for (const Case& c : cases) {
        ResultsOutcome out = applyResult(settingsWith(c.total, c.point, {}, 0, 0), c.score);
        EXPECT_EQ(out.settings["totalScore"], c.wantTotal) << c.what;
        EXPECT_EQ(out.settings["point"], c.wantPoint) << c.what;
    }
    // Integer division drops the final 7, hence the + 1. Adding 5 before dividing would overflow
    // at this score.
    EXPECT_EQ(earnedCredits(kMax), kMax / 10 + 1) << "9223372036854775807 ends in 7: rounded up";
    // The addition is held at the lower end as well as the upper one.
    EXPECT_EQ(saturatingAdd(std::numeric_limits<long long>::min(), -1), std::numeric_limits<long long>::min());
}

TEST(DisplayName, CountedInBytes) {
    struct Case {
        std::string name;
        NameCheck check;
        std::string label;
    };
    // The accepted lengths are 4 to 99 bytes, and the cases sit on both sides of each limit: 3 and
    // 4, 99 and 100. Because bytes count and not characters, two Chinese characters pass while one
    // is too short.
    const Case cases[] = {
        {"", NameCheck::Empty, "Display Name (Not valid)"},
        {"abc", NameCheck::TooShort, "Display Name (>3)"},
        {"abcd", NameCheck::Accepted, "Display Name"},
        {std::string(99, 'x'), NameCheck::Accepted, "Display Name"},
        {std::string(100, 'x'), NameCheck::TooLong, "Display Name (<100)"},
        {"\xE9\x99\xB3\xE5\xA4\xA7", NameCheck::Accepted, "Display Name"},  // two Chinese characters, 6 bytes
        {"\xE9\x99\xB3", NameCheck::TooShort, "Display Name (>3)"},         // one character, 3 bytes
    };
    for (const Case& c : cases) {
        EXPECT_EQ(checkDisplayName(c.name), c.check) << c.name.size() << " bytes";
        // The hint is added to the label passed in, and an accepted name gives the label back
        // without one.
        EXPECT_EQ(entryLabelAfter(checkDisplayName(c.name), "Display Name"), c.label) << c.name.size() << " bytes";
    }
}

TEST(GroupedScore, ThreesFromTheRight) {
    struct Case {
        long long score;
        const char* text;
    };
    // The minus sign is not counted as a digit, so -999 gets no comma. The smallest long long is
    // written as a subtraction because 9223372036854775808 does not fit the type, and for the same
    // reason the function cannot simply negate that score.
    for (Case c : {Case{999, "999"}, {1000, "1,000"}, {1000000, "1,000,000"}, {-1234, "-1,234"}, {0, "0"},
                   {-999, "-999"}, {123456, "123,456"}, {-9223372036854775807LL - 1, "-9,223,372,036,854,775,808"}})
        EXPECT_EQ(groupedScore(c.score), c.text) << c.score;
}

TEST(FeedStory, SentencesAndLinks) {
    // The base address ends in a slash here, and the page and picture names follow it without a
    // second one.
    FeedStory en = feedStory("en", 1000000, "http://games.test/stallora/");
    EXPECT_EQ(en.message, "Just scored a 1,000,000 on Stallora!");
    EXPECT_EQ(en.name, "Download Stallora to Compete with Me!");
    EXPECT_EQ(en.description, en.name);
    EXPECT_EQ(en.caption, "Stallora");
    EXPECT_EQ(en.link, "http://games.test/stallora/index.php?from=app");
    EXPECT_EQ(en.picture, "http://games.test/stallora/icon_90.png");
    EXPECT_EQ(feedStory("zhtw", -1234, "h").message, "剛在 Stallora 得到了 -1,234 分!");
    EXPECT_EQ(feedStory("zhcn", 999, "h").name, "快下载 Stallora 跟我一起玩吧！");
    // A language without sentences of its own gets the English ones.
    EXPECT_EQ(feedStory("fr", 5, "h").message, "Just scored a 5 on Stallora!");
}

TEST(DefaultDisplayName, PlayerAndOneToEightDigits) {
    for (std::int64_t n : {std::int64_t{1}, std::int64_t{42}, std::int64_t{99999999}}) {
        // The random source is passed in as a function of the lowest and highest value, so a fixed
        // number can stand in for it. The number is appended without leading zeros: 42 gives
        // "player42".
        std::string name = defaultDisplayName([n](std::int64_t, std::int64_t) { return n; });
        EXPECT_EQ(name, "player" + std::to_string(n));
    }
    // The range asked for is what limits the name to between one and eight digits, so the bounds
    // themselves are checked.
    std::int64_t askedLo = 0, askedHi = 0;
    defaultDisplayName([&](std::int64_t lo, std::int64_t hi) {
        askedLo = lo;
        askedHi = hi;
        return lo;
    });
    EXPECT_EQ(askedLo, 1);
    EXPECT_EQ(askedHi, 99999999);
}

// "done::" is six characters long, so the id begins at index 6. A reply with nothing after the
// prefix gives an empty id, which callers must tell apart from nullopt, the result for a reply
// without the prefix.
TEST(RegisteredUserId, FromTheSeventhCharacter) {
    EXPECT_EQ(registeredUserId("done::abc"), "abc");
    EXPECT_EQ(registeredUserId("done::"), "");
    EXPECT_EQ(registeredUserId("erro: taken"), std::nullopt);
    EXPECT_EQ(registeredUserId(""), std::nullopt);
}

TEST(FormLook, EveryState) {
    struct Case {
        FormState state;
        bool shown, submitEnabled, othersEnabled;
        const char* label;
    };
    // Checking and Waiting lock the whole form, so nothing can be pressed while an answer is due.
    // Rejected looks just like Editing. Submitted hides the submit button but enables the others
    // again.
    const Case cases[] = {
        {FormState::Editing, true, true, true, "S"},   {FormState::Checking, true, false, false, "B"},
        {FormState::Rejected, true, true, true, "S"},  {FormState::Waiting, true, false, false, "B"},
        {FormState::Failed, true, true, true, "R"},    {FormState::Submitted, false, false, true, ""},
    };
    for (const Case& c : cases) {
        // Three different letters are passed as labels so that the result shows which was picked:
        // S for submit, B while busy, R after a failure.
        FormLook look = formLook(c.state, "S", "B", "R");
        EXPECT_EQ(look.submitShown, c.shown);
        EXPECT_EQ(look.submitEnabled, c.submitEnabled);
        EXPECT_EQ(look.othersEnabled, c.othersEnabled);
        EXPECT_EQ(look.submitLabel, c.label);
    }
}

TEST(ResultsTexts, LanguageColumns) {
    EXPECT_EQ(resultsTexts("zhtw").exit, "離 開");
    EXPECT_EQ(resultsTexts("zhcn").creditsLabel, "金 币");
    // An unknown language code falls back to the English column.
    EXPECT_EQ(resultsTexts("xx").retry, "Retry");
    EXPECT_EQ(resultsTexts("zhcn").submitBusy, "上載中...");
}

}  // namespace
}  // namespace stallora::level

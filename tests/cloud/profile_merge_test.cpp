// The merge rules of every sync variant and of the account screen's restore, as tables.
#include "cloud/profile_merge.h"

#include <gtest/gtest.h>

namespace stallora::cloud {
namespace {

using V = SyncVariant;
using Step = SyncStep;

// Runs the merge, restore and answer-parsing functions over tables of inputs and compares the
// plans they return. Two small builders make the phone's settings and the server's profile, and a
// helper runs the merge on them and unwraps the plan for the checks. Each test builds its own
// records, so no state passes from one test to another. The steps in a plan are compared as a list
// and not carried out: nothing here sends a request or writes a file.
const V kAllVariants[] = {V::StartUp, V::CookingResult, V::SigningResult, V::AfterSpending, V::ZarvikLevelSelect};

// Gives the label that SCOPED_TRACE prints, so that a failure inside a loop tells which variant it
// came from. The switch has no default; a value outside its cases falls through to "?". A new
// variant needs a case here and an entry in kAllVariants, or the loops over that array pass it by.
const char* nameOf(V v) {
    switch (v) {
    case V::StartUp: return "start-up";
    case V::CookingResult: return "cooking result";
    case V::SigningResult: return "signing result";
    case V::AfterSpending: return "after spending";
    case V::ZarvikLevelSelect: return "zarvik level selection";
    }
    return "?";
}

// Numbers are JSON integers here, and the credits are under "point"; the profile has them as text
// under "points". The e-mail and password are filled in so that a test can tell a kept value from
// a blanked one, and the Facebook name is empty so that a fill-in rule has room to act.
Record settingsWith(long long total, long long point, long long high) {
    return {{"totalScore", total}, {"point", point}, {"highScore", high}, {"userId", "u1"},
            {"fbusername", ""},    {"email", "a@b.c"}, {"password", "pw123"}, {"bonus_10000", false},
            {"username", "Rilva"}, {"loginBypass", false}};
}

// The smallest profile that still merges: the three numbers, each as decimal text, so 500 goes in
// as "500". Tests add flags and names on top of it.
Record profileWith(long long total, long long points, long long high) {
    return {{"totalScore", std::to_string(total)}, {"points", std::to_string(points)},
            {"highScore", std::to_string(high)}};
}

// A refused merge is reported here, and the empty plan then lets the caller's checks run and fail
// instead of reading an empty optional. An ASSERT could not be used, since it needs a function
// that returns void.
SyncPlan merge(V v, const Record& settings, const Record& store, const Record& profile) {
    auto plan = mergeProfile(v, settings, store, profile);
    EXPECT_TRUE(plan.has_value());
    return plan.value_or(SyncPlan{});
}

// The equal rows tell the variants apart. At 500 against 500, StartUp and CookingResult take the
// server's total, while the other three need it to be strictly higher. One point more on the
// phone, 501, keeps the local side for every variant.
TEST(ProfileMerge, TotalScoreAndCreditsFollowEachVariantsComparison) {
    struct Case {
        V variant;
        long long local, server;
        bool taken;
    };
    const Case cases[] = {
        {V::StartUp, 500, 500, true},         {V::StartUp, 499, 500, true},        {V::StartUp, 501, 500, false},
        {V::CookingResult, 500, 500, true},   {V::CookingResult, 800, 1200, true}, {V::CookingResult, 501, 500, false},
        {V::SigningResult, 500, 500, false},  {V::SigningResult, 499, 500, true},  {V::SigningResult, 501, 500, false},
        {V::AfterSpending, 500, 500, false},  {V::AfterSpending, 499, 500, true},  {V::AfterSpending, 501, 500, false},
        {V::ZarvikLevelSelect, 500, 500, false}, {V::ZarvikLevelSelect, 499, 500, true},
        {V::ZarvikLevelSelect, 501, 500, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(nameOf(c.variant)) + " local " + std::to_string(c.local) + " server " +
                     std::to_string(c.server));
        SyncPlan p = merge(c.variant, settingsWith(c.local, 40, 0), Record::object(), profileWith(c.server, 70, 0));
        EXPECT_EQ(p.settings["totalScore"], c.taken ? c.server : c.local);
        // Credits are not compared with each other; they go with the total. With a local total of
        // 501 against 500 the phone keeps its 40, although the server's 70 is more.
        EXPECT_EQ(p.settings["point"], c.taken ? 70 : 40);
    }
}

// The settings and the backup are checked apart because they can differ. CookingResult with 700
// against 900 leaves 900 in the settings but 700 in the backup, while StartUp with 900 against 700
// ends with 700 in both.
TEST(ProfileMerge, HighScoreIsTheServersOrTheHigherOfTheTwo) {
    struct Case {
        V variant;
        long long local, server, expected, backedUp;
    };
    const Case cases[] = {
        // The server's high score is taken as it is, also when it is lower, and then backed up.
        {V::StartUp, 900, 700, 700, 700},
        {V::AfterSpending, 900, 700, 700, 700},
        {V::ZarvikLevelSelect, 900, 700, 700, 700},
        {V::AfterSpending, 700, 900, 900, 900},
        // After a level the higher one stays; the backup carries the level's own.
        {V::CookingResult, 900, 700, 900, 900},
        {V::CookingResult, 700, 900, 900, 700},
        {V::CookingResult, 800, 800, 800, 800},
        {V::SigningResult, 900, 700, 900, 900},
        {V::SigningResult, 700, 900, 900, 700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(nameOf(c.variant)) + " local " + std::to_string(c.local));
        // Both totals are 0, a tie in which AfterSpending and ZarvikLevelSelect keep the local
        // total. Their high score still comes from the server, so this rule does not hang on the
        // comparison of totals.
        SyncPlan p = merge(c.variant, settingsWith(0, 0, c.local), Record::object(), profileWith(0, 0, c.server));
        EXPECT_EQ(p.settings["highScore"], c.expected);
        EXPECT_EQ(p.backup["highScore"], c.backedUp);
    }
}

// The vectors are compared whole, so a missing, extra or swapped step fails. The two result
// variants send before they save anything, start-up sends last, and the other two send between the
// two saves.
TEST(ProfileMerge, StepsComeInEachVariantsOrder) {
    struct Case {
        V variant;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {V::StartUp, {Step::SaveSettings, Step::SaveStore, Step::SendBackup}},
        {V::AfterSpending, {Step::SaveSettings, Step::SendBackup, Step::SaveStore}},
        {V::ZarvikLevelSelect, {Step::SaveSettings, Step::SendBackup, Step::SaveStore}},
        {V::CookingResult, {Step::SendBackup, Step::SaveSettings, Step::SaveStore}},
        {V::SigningResult, {Step::SendBackup, Step::SaveSettings, Step::SaveStore}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(nameOf(c.variant));
        EXPECT_EQ(merge(c.variant, settingsWith(1, 1, 1), Record::object(), profileWith(1, 1, 1)).steps, c.steps);
    }
}

TEST(ProfileMerge, BackupCarriesTheRightScoresAndTheMergedPurchases) {
    // Each side owns one good: the phone the wok, the server the rice. Only a union of both gives
    // a 1 for each in the backup.
    const Record store = {{"rice", false}, {"wok", true}};
    const Record profile = {{"totalScore", "1200"}, {"points", "300"}, {"highScore", "950"}, {"store_rice", "1"}};
    struct Case {
        V variant;
        long long total, point;  // in the backup
    };
    const Case cases[] = {
        {V::StartUp, 1200, 300},
        {V::AfterSpending, 1200, 300},
        {V::CookingResult, 800, 20},  // the level's scores, before the server's are taken
        {V::SigningResult, 800, 20},
        {V::ZarvikLevelSelect, 1200, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(nameOf(c.variant));
        // The local total of 800 is below the server's 1200, so every variant takes the server's
        // total and credits into the settings. What differs is whether the backup holds the
        // numbers from before that, 800 and 20, or after it, 1200 and 300.
        SyncPlan p = merge(c.variant, settingsWith(800, 20, 100), store, profile);
        EXPECT_EQ(p.backup["type"], "user");
        EXPECT_EQ(p.backup["totalScore"], c.total);
        EXPECT_EQ(p.backup["point"], c.point);
        EXPECT_EQ(p.backup["email"], "a@b.c");
        // The key has to be there with an empty value, even though the settings hold "pw123". If
        // it were missing, the lookup would give null, which does not equal "".
        EXPECT_EQ(p.backup["password"], "");
        // What either side owns: the service stores a flag sent as 0 as not owned.
        EXPECT_EQ(p.backup["store_rice"], 1);
        EXPECT_EQ(p.backup["store_wok"], 1);
        EXPECT_EQ(p.store["rice"], true);
        EXPECT_EQ(p.settings["totalScore"], 1200);  // every variant ends with the server's higher total
    }
}

// Purchases and levels can only be gained in a merge, while the bonus flag follows the server both
// ways. The same profile therefore sends "0" for an owned wok, which stays, and "0" for the bonus,
// which is cleared.
TEST(ProfileMerge, FlagsOnlySetByTheTextOne) {
    const Record store = {{"wok", true}, {"rice", false}, {"noodle", false}, {"level3", true}, {"level4", false}};
    Record profile = profileWith(0, 0, 0);
    profile.update({{"store_wok", "0"},
                    {"store_rice", "1"},
                    {"store_noodle", 1},
                    {"level3", "0"},
                    {"level4", "1"},
                    {"bonus_10000", "0"}});
    for (V v : kAllVariants) {
        SCOPED_TRACE(nameOf(v));
        Record settings = settingsWith(0, 0, 0);
        // The builder's default is false, which would hide whether the merge clears the flag, so
        // it has to start as true.
        settings["bonus_10000"] = true;
        SyncPlan p = merge(v, settings, store, profile);
        EXPECT_EQ(p.store["wok"], true);      // "0" never takes a purchase away
        EXPECT_EQ(p.store["rice"], true);
        EXPECT_EQ(p.store["noodle"], false);  // the number 1 is not the text "1"
        EXPECT_EQ(p.store["level3"], true);
        EXPECT_EQ(p.store["level4"], true);
        EXPECT_EQ(p.settings["bonus_10000"], false);  // "0" clears the local flag
    }
}

// Only the text "1" sets the flag. The number 1, the text "true" and a missing field all give
// false, so the type of the value counts as much as its content.
TEST(ProfileMerge, BonusFlagFollowsTheProfile) {
    struct Case {
        Record value;  // null: the field is missing
        bool expected;
    };
    const Case cases[] = {{"1", true}, {"0", false}, {1, false}, {"true", false}, {nullptr, false}};
    for (const Case& c : cases) {
        Record profile = profileWith(0, 0, 0);
        if (!c.value.is_null()) profile["bonus_10000"] = c.value;
        EXPECT_EQ(merge(V::StartUp, settingsWith(0, 0, 0), Record::object(), profile).settings["bonus_10000"],
                  c.expected)
            << c.value.dump();
    }
}

// Start-up overwrites the name when the profile has one and keeps its own when it has none: "old"
// with "new" gives "new", "old" with nothing stays "old". The result variants write only into an
// empty name, so "old" survives there.
TEST(ProfileMerge, FacebookNameRules) {
    struct Case {
        V variant;
        std::string local, remote;  // remote "" means the profile has none
        std::string expected;
    };
    const Case cases[] = {
        {V::StartUp, "old", "new", "new"},  // start-up always takes the profile's
        {V::StartUp, "old", "", "old"},
        {V::CookingResult, "old", "new", "old"},  // after a level only an empty name is filled in
        {V::CookingResult, "", "new", "new"},
        {V::SigningResult, "", "new", "new"},
        {V::AfterSpending, "", "new", ""},  // spending credits never touches it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(nameOf(c.variant)) + " " + c.local + "/" + c.remote);
        Record settings = settingsWith(0, 0, 0);
        settings["fbusername"] = c.local;
        Record profile = profileWith(0, 0, 0);
        if (!c.remote.empty()) profile["fbusername"] = c.remote;
        SyncPlan p = merge(c.variant, settings, Record::object(), profile);
        EXPECT_EQ(p.settings["fbusername"], c.expected);
    }
}

// A bad answer can be turned away at two points: by firstProfile, which finds no profile in the
// text, or by mergeProfile, which finds no usable numbers in it. The first loop accepts either
// one, and the checks after it pin answers that firstProfile itself has to refuse.
TEST(ProfileMerge, UnusableProfilesGiveNoMerge) {
    const char* responses[] = {"[]", "", "not json", "{}", R"({"totalScore":"1"})", "[5]", R"(["x"])"};
    for (const char* r : responses) {
        auto profile = firstProfile(r);
        if (profile) {
            EXPECT_FALSE(mergeProfile(V::StartUp, settingsWith(0, 0, 0), Record::object(), *profile)) << r;
        }
    }
    EXPECT_FALSE(firstProfile("[]"));
    EXPECT_FALSE(firstProfile("oops"));
    // A hostile server's answers: nesting that would overflow the stack once copied, and more
    // than the HTTP client takes. Refused whole, no crash.
    const std::string deep(200'000, '[');
    // The brackets balance, 200,000 opened and 200,000 closed, so the text is well-formed JSON and
    // the refusal has to come from its depth.
    EXPECT_FALSE(firstProfile(deep + std::string(200'000, ']')));
    // Here the outer array, the object and all three numbers are good, and only the deep value
    // under "x" gives a reason to refuse. A profile must not be accepted on its known fields
    // alone.
    EXPECT_FALSE(firstProfile(R"([{"totalScore":"1","points":"1","highScore":"1","x":)" + deep +
                              std::string(200'000, ']') + "}]"));
    // 9u << 20 is 9,437,184 characters in a single flat string, so this answer is large without
    // being nested.
    EXPECT_FALSE(firstProfile("[\"" + std::string(9u << 20, 'a') + "\"]"));

    struct Case {
        const char* field;
        Record value;
    };
    // Each row spoils one field and leaves the other two at "1", since one bad number has to stop
    // the whole merge. The last value has 20 digits, more than a long long can hold (at most
    // 9223372036854775807), and must be refused rather than wrapped or clamped.
    const Case bad[] = {{"totalScore", "12a"}, {"points", ""},      {"highScore", "12.5"}, {"totalScore", "1e3"},
                        {"points", nullptr},   {"highScore", true}, {"totalScore", "99999999999999999999"}};
    for (const Case& c : bad) {
        Record profile = profileWith(1, 1, 1);
        if (c.value.is_null()) {
            // A null in the table means that the field is taken out, so these rows test a missing
            // key and not a JSON null.
            profile.erase(c.field);
        } else {
            profile[c.field] = c.value;
        }
        for (V v : kAllVariants) {
            EXPECT_FALSE(mergeProfile(v, settingsWith(0, 0, 0), Record::object(), profile))
                << c.field << "=" << c.value.dump() << " " << nameOf(v);
        }
    }
}

// Text may have spaces around it and a sign, so " -3 " gives -3 and "+7" gives 7, but every other
// character has to belong to the number: "5x" and "0x10" give nothing, not 5 or 0. A JSON integer
// passes as it is; 1.5 is not cut down to 1.
TEST(ProfileMerge, DecimalNumbers) {
    struct Case {
        Record value;
        std::optional<long long> expected;
    };
    const Case cases[] = {{"500", 500}, {" -3 ", -3}, {"+7", 7}, {"0", 0}, {500, 500},
                          {"", std::nullopt}, {"-", std::nullopt}, {"5x", std::nullopt}, {"0x10", std::nullopt},
                          {1.5, std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(decimalNumber(c.value), c.expected) << c.value.dump();
}

// The answer has to begin with lower-case "done" at its very first character; two more characters
// are skipped and the rest is the id. In "done01abc" the id starts at index 6, which gives "abc".
// An answer too short for an id, such as "done", gives an empty string and not nullopt, so callers
// have to check for both.
TEST(ProfileMerge, RegisteredUserIdStartsAtTheSeventhCharacter) {
    struct Case {
        std::string answer;
        std::optional<std::string> id;
    };
    const Case cases[] = {{"done01abc", "abc"}, {"done: 5f1e2d", "5f1e2d"}, {"done01", ""}, {"done", ""},
                          {"erro: wrong password", std::nullopt}, {"", std::nullopt}, {"Done01abc", std::nullopt},
                          {" done01abc", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(registeredUserId(c.answer), c.id) << c.answer;
}

// Both functions read the same answers, and no row satisfies both. A new account needs "done+"
// followed by a space, so "done+5f1e2d" does not count. A reason needs "fail: " with text after
// it; "erro:" answers give none, and neither does a bare "fail: ".
TEST(ProfileMerge, RegistrationAnswersTellANewAccountAndTheServicesReason) {
    struct Case {
        std::string answer;
        bool newAccount;
        std::optional<std::string> reason;
    };
    const Case cases[] = {
        {"done+ 5f1e2d", true, std::nullopt},
        {"done: 5f1e2d", false, std::nullopt},
        {"done+5f1e2d", false, std::nullopt},
        {"erro: wrong password for this e-mail address", false, std::nullopt},
        {"fail: too many attempts, try again in 900 s", false, "too many attempts, try again in 900 s"},
        {"fail: ", false, std::nullopt},
        {"failed", false, std::nullopt},
        {"", false, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(registeredNewAccount(c.answer), c.newAccount) << c.answer;
        EXPECT_EQ(serviceRefusal(c.answer), c.reason) << c.answer;
    }
}

TEST(ProfileMerge, ZarvikVariantCoversOnlyItsOwnGoods) {
    Record store = {{"rice", true}, {"wok2", true}, {"level3", true}, {"level7", true}};
    Record profile = profileWith(0, 0, 0);
    profile.update({{"store_noodle", "1"}, {"store_wok2", "1"}, {"store_knife2", "1"}, {"level5", "1"}, {"level7", "1"},
                    {"store_spatula4", "1"}});
    // These two are switched off on the phone while the profile says "1" for them. A merge that
    // covered them would turn them on, so their staying false shows that this variant passes them
    // over.
    store["wok2"] = false;
    store["level7"] = false;
    SyncPlan p = merge(V::ZarvikLevelSelect, settingsWith(0, 0, 0), store, profile);

    std::vector<std::string> keys;
    for (auto it = p.backup.begin(); it != p.backup.end(); ++it) keys.push_back(it.key());
    // The list is alphabetical, the order in which the record hands out its keys. Comparing it
    // whole also catches an extra key: "userId", "username" and "bonus_10000" are in the settings
    // but must not be sent.
    std::vector<std::string> expected = {
        "email", "fbusername", "highScore", "level3", "level4", "level5", "password", "point",
        "store_noodle", "store_noodle_clam", "store_noodle_lobster", "store_noodle_shrimp", "store_rice",
        "store_rice_clam", "store_rice_lobster", "store_rice_shrimp", "store_spatula", "store_spatula3",
        "store_spatula4", "store_wok", "totalScore", "type"};
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(p.backup["store_rice"], 1);
    EXPECT_EQ(p.backup["level3"], 1);
    EXPECT_EQ(p.backup["store_noodle"], 1);  // the server's, merged
    // A good of this edition that neither side owns is still sent, as 0, and not left out.
    EXPECT_EQ(p.backup["store_rice_clam"], 0);

    EXPECT_EQ(p.store["noodle"], true);
    EXPECT_EQ(p.store["spatula4"], true);
    EXPECT_EQ(p.store["level5"], true);
    EXPECT_EQ(p.store["wok2"], false);   // not a good of this edition
    EXPECT_EQ(p.store["level7"], false);
    // contains() is used because operator[] on a record that is not const would add the missing
    // key as null.
    EXPECT_FALSE(p.store.contains("knife2"));
}

// The total alone decides. At 999 and 1000 against the server's 1000 the server's copy is taken,
// and at 1001 it is refused. A refusal blanks the e-mail and password but keeps the user id, the
// scores and the purchases.
TEST(ProfileRestore, ServerCopyWinsUnlessTheLocalTotalIsHigher) {
    Record profile = profileWith(1000, 250, 600);
    profile.update({{"username", "Server Name"}, {"fbusername", "fb.name"}, {"bonus_10000", "1"}, {"store_rice", "1"}});
    const Record store = {{"rice", false}, {"wok", true}};

    struct Case {
        long long localTotal;
        RestoreOutcome outcome;
    };
    for (const Case& c : {Case{999, RestoreOutcome::Restored}, Case{1000, RestoreOutcome::Restored},
                          Case{1001, RestoreOutcome::Refused}}) {
        SCOPED_TRACE(c.localTotal);
        Record settings = settingsWith(c.localTotal, 5, 50);
        RestorePlan p = planRestore(settings, store, profile);
        EXPECT_EQ(p.outcome, c.outcome);
        EXPECT_EQ(p.settings["userId"], "u1");
        if (c.outcome == RestoreOutcome::Restored) {
            // A restore sends no backup; it only saves what came from the server.
            EXPECT_EQ(p.steps, (std::vector<Step>{Step::SaveSettings, Step::SaveStore}));
            EXPECT_EQ(p.settings["totalScore"], 1000);
            EXPECT_EQ(p.settings["point"], 250);
            EXPECT_EQ(p.settings["highScore"], 600);  // taken even when lower
            EXPECT_EQ(p.settings["username"], "Server Name");
            EXPECT_EQ(p.settings["fbusername"], "fb.name");
            EXPECT_EQ(p.settings["bonus_10000"], true);
            EXPECT_EQ(p.settings["loginBypass"], true);
            EXPECT_EQ(p.settings["email"], "a@b.c");
            EXPECT_EQ(p.store["rice"], true);
            // The profile does not mention the wok, so the phone's own purchase stays: a restore
            // adds to the purchases and does not replace them.
            EXPECT_EQ(p.store["wok"], true);
        } else {
            // The settings still have to be saved because the blanked e-mail and password must
            // reach the file. The purchases have not changed, so they need no save.
            EXPECT_EQ(p.steps, std::vector<Step>{Step::SaveSettings});
            EXPECT_EQ(p.settings["email"], "");
            EXPECT_EQ(p.settings["password"], "");
            EXPECT_EQ(p.settings["totalScore"], c.localTotal);
            EXPECT_EQ(p.settings["loginBypass"], false);
            EXPECT_EQ(p.store, store);
        }
    }
}

// A new account holds nothing yet: whatever its totals, the phone keeps its own and sends them.
TEST(ProfileRestore, ANewAccountTakesThePhonesProgressAndBacksItUp) {
    Record settings = settingsWith(1500, 300, 700);
    settings["bonus_10000"] = true;  // granted to an account this phone had before
    const Record store = {{"wok", true}, {"level3", true}};
    RestorePlan p = planNewAccount(settings, store, profileWith(0, 0, 0));
    EXPECT_EQ(p.outcome, RestoreOutcome::TookLocal);
    EXPECT_EQ(p.steps, (std::vector<Step>{Step::SaveSettings, Step::SaveStore, Step::SendBackup}));
    EXPECT_EQ(p.settings["loginBypass"], true);
    EXPECT_EQ(p.settings["bonus_10000"], false) << "the new account has not had it";
    // The profile's numbers are all 0, so a value taken from it would show here at once: the high
    // score has to stay 700.
    for (const char* key : {"totalScore", "point", "highScore", "email", "userId"}) {
        EXPECT_EQ(p.settings[key], settings[key]) << key;
    }
    EXPECT_EQ(p.backup["totalScore"], 1500);
    EXPECT_EQ(p.backup["point"], 300);
    EXPECT_EQ(p.backup["highScore"], 700);
    // Goods get the prefix "store_" on their way into the backup and levels keep their key: "wok"
    // is sent as "store_wok", "level3" as "level3".
    EXPECT_EQ(p.backup["store_wok"], 1);
    EXPECT_EQ(p.backup["level3"], 1);
    EXPECT_EQ(p.backup["password"], "");
    // An array has none of the three numbers, so even a new account needs a readable profile
    // before the phone's progress is sent.
    EXPECT_EQ(planNewAccount(settings, store, Record::array()).outcome, RestoreOutcome::NoProfile);
}

// Unlike the start-up sync, a restore does not replace a Facebook name that the phone already has.
TEST(ProfileRestore, KeepsAnExistingFacebookNameAndNeedsNumbers) {
    Record settings = settingsWith(0, 0, 0);
    settings["fbusername"] = "mine";
    Record profile = profileWith(10, 10, 10);
    profile["fbusername"] = "theirs";
    EXPECT_EQ(planRestore(settings, Record::object(), profile).settings["fbusername"], "mine");

    profile["points"] = "lots";
    RestorePlan p = planRestore(settings, Record::object(), profile);
    EXPECT_EQ(p.outcome, RestoreOutcome::NoProfile);
    EXPECT_TRUE(p.steps.empty());
    // With an unusable profile the settings come back untouched, e-mail and password included.
    // That sets NoProfile apart from Refused, which blanks them.
    EXPECT_EQ(p.settings, settings);
}

}  // namespace
}  // namespace stallora::cloud

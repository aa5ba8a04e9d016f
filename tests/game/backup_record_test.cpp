// The backup record sent to the cloud service and the merge of a downloaded profile.
#include <gtest/gtest.h>

#include "game/records.h"

namespace stallora::game {
namespace {

// The fields that carry texts and totals. The loop over the backup skips these and expects each
// remaining field to be an integer flag.
const char* const kPlainFields[] = {"type", "fbusername", "email", "password", "totalScore", "highScore", "point"};

TEST(GetBackupParam, SevenPlainFieldsAndThirtySevenFlagsAsNumbers) {
    Record settings = newSettingsRecord();
    settings.update({{"fbusername", "fb.ann"}, {"email", "ann@example.org"}, {"password", "pw123"},
                     {"totalScore", 5400}, {"highScore", 900}, {"point", 77}, {"username", "Ann"},
                     {"userId", "u1"}, {"bonus_10000", true}, {"submittedHighScore", 800}});
    Record store = newStoreRecord();
    store["wok"] = true;
    store["level3"] = true;
    // Copies taken before the call, so that the last two checks can show that neither input record
    // was changed.
    const Record settingsBefore = settings, storeBefore = store;

    Record backup = getBackupParam(settings, store);
    // 7 plain fields and 37 flags, one for each key that newStoreRecord() holds.
    EXPECT_EQ(backup.size(), 44u);
    EXPECT_EQ(backup["type"], "user");
    EXPECT_EQ(backup["fbusername"], "fb.ann");
    EXPECT_EQ(backup["email"], "ann@example.org");
    EXPECT_EQ(backup["password"], "");  // a backup travels in a URL: the password never does
    EXPECT_EQ(backup["totalScore"], 5400);
    EXPECT_EQ(backup["highScore"], 900);
    EXPECT_EQ(backup["point"], 77);
    for (const char* absent : {"username", "userId", "bonus_10000", "submittedHighScore", "scores"}) {
        EXPECT_FALSE(backup.contains(absent)) << absent;
    }
    // The flags are summed, not named one by one: wok and level3 give 1 each, so a sum of 2 leaves
    // the other 35 adding up to 0.
    int ones = 0;
    for (const auto& [field, value] : backup.items()) {
        if (std::find(std::begin(kPlainFields), std::end(kPlainFields), field) != std::end(kPlainFields)) continue;
        // JSON true is not an integer, so a flag copied over as a boolean stops the test here,
        // before get<int>() could turn it into 1.
        ASSERT_TRUE(value.is_number_integer()) << field;
        ones += value.get<int>();
    }
    EXPECT_EQ(ones, 2);
    EXPECT_EQ(backup["store_wok"], 1);
    EXPECT_EQ(backup["level3"], 1);
    EXPECT_EQ(backup["store_wok2"], 0);
    EXPECT_EQ(backup["store_noodle_lobster"], 0);
    // Store items gain the prefix "store_" in the backup, while level keys go out under their own
    // names.
    EXPECT_FALSE(backup.contains("store_level3"));
    EXPECT_EQ(settings, settingsBefore);
    EXPECT_EQ(store, storeBefore);
}

TEST(GetBackupParam, MissingKeysGiveZerosAndEmptyTexts) {
    // Even with no settings and a single store key the backup has its full set of fields; what is
    // absent is filled with "" or 0.
    Record backup = getBackupParam(Record::object(), {{"spatula10", true}});
    EXPECT_EQ(backup.size(), 44u);
    EXPECT_EQ(backup["email"], "");
    EXPECT_EQ(backup["point"], 0);
    EXPECT_EQ(backup["store_spatula10"], 1);
    EXPECT_EQ(backup["level13"], 0);
}

TEST(GetStoreSettings, OnlyTheText1SetsAFlagAndNothingIsTakenAway) {
    // Only store_rice and level4 have both the right name and the exact text "1". The others each
    // miss by one thing: the value "0", a number, a boolean, a prefix on a level key, or a
    // trailing space.
    const Record profile = {{"store_rice", "1"}, {"store_noodle", "0"}, {"store_wok", 1},
                            {"store_knife2", true}, {"level4", "1"}, {"store_level5", "1"},
                            {"store_spatula3", "1 "}};
    // With the flags owned beforehand, a merge that copied the profile's "0" over noodle, or
    // cleared level3 because the profile lacks it, would fail.
    for (bool ownedBefore : {false, true}) {
        Record store = newStoreRecord();
        store["noodle"] = ownedBefore;
        store["level3"] = ownedBefore;
        Record& merged = getStoreSettings(profile, store);
        EXPECT_EQ(&merged, &store) << "changed in place";
        EXPECT_EQ(store["rice"], true);
        EXPECT_EQ(store["level4"], true);
        EXPECT_EQ(store["noodle"], ownedBefore);
        EXPECT_EQ(store["level3"], ownedBefore);
        EXPECT_EQ(store["wok"], false) << "a number is not the text \"1\"";
        EXPECT_EQ(store["knife2"], false);
        EXPECT_EQ(store["level5"], false) << "level fields carry no prefix";
        EXPECT_EQ(store["spatula3"], false);
        // The size stays at 37, so a field that matches no store key, such as store_level5, adds
        // no key of its own.
        EXPECT_EQ(store.size(), 37u);
    }
}

TEST(GetStoreSettings, BackupOfAMergedStoreGivesTheProfileBack) {
    Record profile = getBackupParam(Record::object(), {{"rice_shrimp", true}, {"level12", true}});
    // The merge accepts texts only, so the backup's integers are turned into "1" and "0" in place;
    // left as numbers they would set no flag.
    for (auto& [field, value] : profile.items()) {
        if (value.is_number()) value = std::to_string(value.get<int>());
    }
    Record store = newStoreRecord();
    getStoreSettings(profile, store);
    EXPECT_EQ(store["rice_shrimp"], true);
    EXPECT_EQ(store["level12"], true);
    EXPECT_EQ(store["rice"], false);
}

}  // namespace
}  // namespace stallora::game

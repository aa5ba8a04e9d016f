// Properties of the profile sync over random local records and random server profiles (seeded,
// so a failure names a case that can be run again): no merge ever clears an owned purchase or an
// unlocked level, the total never decreases, credits change only as each variant's rule says, and
// only the text "1" sets a flag. First on the merge itself, then through the whole chain with the
// records on real files.
#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <set>

#include "cloud/profile_sync.h"
#include "game/records.h"
#include "platform/net/scripted_http_client.h"
#include "platform/storage/credential_store.h"
#include "platform/storage/documents.h"
#include "storage/temp_folder.h"

namespace stallora::cloud {
namespace {

using V = SyncVariant;
// The order matters to the chain test, which picks by case number modulo the array's size. A
// variant added here is run by both tests, and checkPlan then needs to know its tie and high score
// rules.
constexpr V kVariants[] = {V::StartUp, V::CookingResult, V::SigningResult, V::AfterSpending, V::ZarvikLevelSelect};
// Each Draw starts from this seed and both tests draw settings, store and profile in that order,
// so case 17 of the chain holds the same records as case 17 of the merge test.
constexpr unsigned kSeed = 20240611;
constexpr long long kMax = std::numeric_limits<long long>::max();

// The purchases record's keys with the profile field that marks each.
std::vector<std::pair<std::string, std::string>> flagFields() {
    std::vector<std::pair<std::string, std::string>> out;
    // Items carry a prefix in the profile while levels use one spelling on both sides, so the pair
    // keeps the two names together for every check below.
    for (const char* key : game::kStoreItemKeys) out.emplace_back(key, std::string(game::kBackupStorePrefix) + key);
    for (const char* key : game::kStoreLevelKeys) out.emplace_back(key, key);
    return out;
}

// A profile's field, or null when it has none.
Record fieldOf(const Record& profile, const std::string& field) {
    // A const JSON object cannot be indexed by a key it lacks, hence the find. The null returned
    // for a missing field compares unequal to "1", so absence counts as not owned.
    auto found = profile.find(field);
    return found == profile.end() ? Record() : *found;
}

// The keys the Zarvik edition's merge may set.
bool zarvikKey(const std::string& key) {
    // This limits what may be newly set, not what may be held: checkPlan asks it only about a flag
    // that was off before the merge and on after.
    static const std::set<std::string> keys = {"rice",        "noodle",        "spatula",        "wok",
                                               "spatula3",    "spatula4",      "rice_clam",      "rice_shrimp",
                                               "rice_lobster", "noodle_clam",  "noodle_shrimp",  "noodle_lobster",
                                               "level3",      "level4",        "level5"};
    return keys.count(key) != 0;
}

// One generator feeds all the draws, so every call moves it on. Adding, removing or reordering a
// draw changes all the later cases, and a case number from an earlier run no longer names the same
// records.
struct Draw {
    std::mt19937_64 random{kSeed};

    long long number() {
        // Half the draws are the three edge values and half fall in 0 to 99999. Nothing is
        // negative.
        switch (random() % 6) {
            case 0: return 0;
            case 1: return kMax;
            case 2: return 500;  // ties with the server's 500 below
            default: return static_cast<long long>(random() % 100000);
        }
    }
    Record settings() {
        Record s = game::newSettingsRecord();
        s.update({{"totalScore", number()}, {"point", number()}, {"highScore", number()}, {"userId", "u1"},
                  {"fbusername", random() % 2 ? "" : "local.fb"}, {"bonus_10000", random() % 2 == 0}});
        return s;
    }
    Record store() {
        Record s = game::newStoreRecord();
        // About one flag in three starts owned, which leaves room both for flags to be kept and
        // for flags to be newly set.
        for (auto it = s.begin(); it != s.end(); ++it) it.value() = random() % 3 == 0;
        return s;
    }
    Record flagValue() {
        switch (random() % 6) {
            case 0: return "1";
            case 1: return "0";
            case 2: return 1;  // a number is not the text "1"
            case 3: return "true";
            case 4: return nullptr;
            default: return " 1";
        }
    }
    Record numberText() {
        // A profile draws three of these and each is unreadable one time in eight, so at most
        // about a third of profiles, 1 - (7/8)^3 = 0.33, are refused.
        switch (random() % 8) {
            case 0: return "500";
            case 1: return std::to_string(kMax);
            case 2: return "x12";   // no merge at all
            case 3: return 750;     // a JSON number reads too
            default: return std::to_string(random() % 100000);
        }
    }
    Record profile() {
        Record p = {{"totalScore", numberText()}, {"points", numberText()}, {"highScore", numberText()},
                    {"bonus_10000", random() % 2 ? "1" : "0"}, {"fbusername", random() % 2 ? "" : "server.fb"}};
        for (const auto& [key, field] : flagFields()) {
            Record v = flagValue();
            // A null draw leaves the field out, so merges also meet profiles that lack some flags.
            if (!v.is_null()) p[field] = v;
        }
        return p;
    }
};

// What every merge of every variant must keep.
void checkPlan(V variant, const Record& settings, const Record& store, const Record& profile, const SyncPlan& plan,
               const std::string& where) {
    SCOPED_TRACE(where);
    // The profile must have readable totals, or there is nothing to dereference. Both callers come
    // here only once mergeProfile has given a plan.
    const ServerTotals server = *serverTotals(profile);
    const long long total = game::recordInt(settings, "totalScore");
    const long long point = game::recordInt(settings, "point");
    for (const auto& [key, field] : flagFields()) {
        const bool before = game::recordBool(store, key), after = game::recordBool(plan.store, key);
        EXPECT_TRUE(!before || after) << key << " was owned";
        if (after && !before) {
            EXPECT_EQ(fieldOf(profile, field), "1") << key << ": only the text \"1\" sets a flag";
            EXPECT_TRUE(variant != V::ZarvikLevelSelect || zarvikKey(key)) << key << " is not the Zarvik edition's";
        }
    }
    const long long totalAfter = game::recordInt(plan.settings, "totalScore");
    EXPECT_GE(totalAfter, total) << "the total never decreases";
    // A tie shows only in the credits. With 500 on both sides, 300 credits here and 700 on the
    // server, StartUp ends with 700 and SigningResult keeps 300, while the total is 500 either
    // way.
    const bool tiesTake = variant == V::StartUp || variant == V::CookingResult;
    const bool takes = tiesTake ? total <= server.totalScore : total < server.totalScore;
    EXPECT_EQ(totalAfter, takes ? server.totalScore : total);
    EXPECT_EQ(game::recordInt(plan.settings, "point"), takes ? server.points : point)
        << "credits travel with the server's total, and only with it";
    const long long high = game::recordInt(settings, "highScore");
    const bool resultVariant = variant == V::CookingResult || variant == V::SigningResult;
    // Outside the two result variants the server's high score replaces the local one even when
    // lower: 900 here against 500 there gives 500, but a result keeps 900.
    EXPECT_EQ(game::recordInt(plan.settings, "highScore"), resultVariant ? std::max(high, server.highScore) : server.highScore);
    // The bonus mark follows the server in both directions, so a local true becomes false when the
    // profile says "0".
    EXPECT_EQ(game::recordBool(plan.settings, "bonus_10000"), fieldOf(profile, "bonus_10000") == "1");
    // The backup: the level's own scores for the results, the merged ones for the others; the
    // purchases as merged, so the service's copy loses nothing either side owned.
    EXPECT_EQ(plan.backup["totalScore"], resultVariant ? total : totalAfter);
    EXPECT_EQ(plan.backup["password"], "") << "a backup's URL never carries the password";
    for (const auto& [key, field] : flagFields()) {
        // A backup may carry only part of the flags, so a field is judged only when it is there.
        if (plan.backup.contains(field)) {
            EXPECT_EQ(plan.backup[field], game::recordBool(plan.store, key) ? 1 : 0) << field;
            if (fieldOf(profile, field) == "1") {
                EXPECT_EQ(plan.backup[field], 1) << field << " the server owns";
            }
        }
    }
}

TEST(SyncProperties, EveryMergeOfRandomRecordsAndProfilesKeepsTheRules) {
    Draw draw;
    int merged = 0, refused = 0;
    for (int i = 0; i < 4000; ++i) {
        const Record settings = draw.settings(), store = draw.store(), profile = draw.profile();
        // All variants get the same three records, so whether a profile is refused cannot depend
        // on the variant, and refused grows by five at a time.
        for (V v : kVariants) {
            auto plan = mergeProfile(v, settings, store, profile);
            ASSERT_EQ(plan.has_value(), serverTotals(profile).has_value());
            if (!plan) {
                ++refused;
                continue;
            }
            ++merged;
            checkPlan(v, settings, store, profile, *plan, "case " + std::to_string(i) + " variant " +
                                                              std::to_string(static_cast<int>(v)));
            if (::testing::Test::HasFailure()) return;  // one case is enough to read
        }
        // A restore has a plan of its own, held here only to the two rules against loss: owned
        // flags stay and the total does not drop.
        RestorePlan restore = planRestore(settings, store, profile);
        if (restore.outcome == RestoreOutcome::NoProfile) continue;
        for (const auto& [key, field] : flagFields()) {
            ASSERT_TRUE(!game::recordBool(store, key) || game::recordBool(restore.store, key)) << i << " " << key;
        }
        ASSERT_GE(game::recordInt(restore.settings, "totalScore"), game::recordInt(settings, "totalScore")) << i;
    }
    // The draws reach both sides of every rule.
    EXPECT_GT(merged, 10000);
    // A full run counts 4000 times 5, or 20000, merges and refusals together. These floors fail
    // the test if a change to the draws leaves one side hardly tried.
    EXPECT_GT(refused, 1000);
}

TEST(SyncProperties, TheWholeChainSavesWhatTheRulesSayOnRealFiles) {
    stallora::testing::TempFolder docs;
    platform::storage::setDocumentsFolder(docs.path());
    platform::storage::setCredentialStore(std::make_unique<platform::storage::MemoryCredentialStore>());
    Draw draw;
    for (int i = 0; i < 150; ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        // With five variants, 150 cases give each of them 30.
        const V variant = kVariants[i % std::size(kVariants)];
        const Record settings = draw.settings(), store = draw.store();
        Record profile = draw.profile();
        // Both files are written anew for each case and before the records are loaded from them,
        // so nothing saved by the previous case reaches this one.
        ASSERT_TRUE(game::saveTable(settings, game::kSettingsFile));
        ASSERT_TRUE(game::saveTable(store, game::kStoreFile));

        platform::net::ScriptedHttpClient http;
        CloudClient client(http, "http://127.0.0.1:8787/g");
        client.setLineSink([](const std::string&) {});
        // The records are shared with the sync, so the test can look afterwards at the same copy
        // the sync worked on.
        auto records = std::make_shared<SyncRecords>(SyncRecords{game::loadSettings(), game::loadStore()});
        std::optional<SyncEnd> ended;
        syncProfile(variant, records, {"ak", "sk", [&](SyncEnd e) { ended = e; }, {}}, [] { return true; }, client);
        // Each answer must be followed by a poll, which delivers it and lets the chain send its
        // next request. Answering getProfile before that poll would find no request waiting.
        ASSERT_TRUE(http.answer("mode=login", R"({"auth_token":"t"})"));
        http.poll();
        // The service answers with a list, so the single profile is wrapped in an array.
        ASSERT_TRUE(http.answer("mode=getProfile", Record::array({profile}).dump()));
        http.poll();
        // The backup request is not certain to come, so its absence is no failure here. The check
        // on ended below still requires the chain to have finished.
        if (http.answer("mode=updateProfile", "done")) http.poll();
        ASSERT_TRUE(ended.has_value());

        const Record onDisk = *game::loadTable(game::kSettingsFile);
        const Record storeOnDisk = *game::loadTable(game::kStoreFile);
        // The expected result is worked out from the records as drawn, not from the files, which
        // the sync may have changed by now.
        auto plan = mergeProfile(variant, settings, store, profile);
        if (!plan) {
            EXPECT_EQ(*ended, SyncEnd::NoProfile);
            EXPECT_EQ(storeOnDisk, store) << "nothing merged, nothing saved";
            continue;
        }
        checkPlan(variant, settings, store, profile, *plan, "the plan");
        EXPECT_EQ(storeOnDisk, plan->store) << "the purchases on disk are the merge's";
        for (const char* key : {"totalScore", "point", "highScore", "bonus_10000"}) {
            EXPECT_EQ(onDisk[key], plan->settings[key]) << key;
        }
        EXPECT_EQ(records->store, plan->store) << "and the caller's copy holds them too";
        if (::testing::Test::HasFailure()) return;
    }
}

}  // namespace
}  // namespace stallora::cloud

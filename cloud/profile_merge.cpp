/*
 * Turns the text answers of the account calls into ids, numbers and records, and decides how local
 * settings and purchases combine with a server profile. A profile answer goes through
 * firstProfile, then into one of the plan functions, which copies the records it is given, edits
 * the copies and returns them with the steps to carry out. Nothing here saves or sends; the code
 * in profile_sync.cpp walks the steps. A profile whose numbers do not parse stops a sync or a
 * restore before anything changes, while a new account needs no numbers.
 */
#include "cloud/profile_merge.h"

#include "cloud/answer_json.h"

#include <cctype>
#include <charconv>

namespace stallora::cloud {

namespace {

using game::recordBool;
using game::recordInt;
using game::recordText;

// The Zarvik edition's goods: purchases keys whose profile field is "store_" + key, then its levels.
constexpr const char* kZarvikGoods[] = {"rice",      "noodle",     "spatula",      "wok",
                                        "spatula3",  "spatula4",   "rice_clam",    "rice_shrimp",
                                        "rice_lobster", "noodle_clam", "noodle_shrimp", "noodle_lobster"};
constexpr const char* kZarvikLevels[] = {"level3", "level4", "level5"};

// The contains check must come before the lookup, since operator[] on a const JSON object requires
// the key to exist. Callers use this so that an empty name from the server does not wipe a local
// one.
bool profileHasText(const Record& profile, const char* key) {
    return profile.is_object() && profile.contains(key) && profile[key].is_string() &&
           !profile[key].get<std::string>().empty();
}

// Total and points move together, so the balance belongs to the total beside it. The profile's key
// is "points", the settings' key is "point".
void takeTotals(Record& settings, const ServerTotals& server) {
    settings["totalScore"] = server.totalScore;
    settings["point"] = server.points;
}

// Overwrites in both directions: a profile without the flag sets the local one to false.
void takeBonus(Record& settings, const Record& profile) {
    settings["bonus_10000"] = profileFlag(profile, "bonus_10000");
}

Record backupFor(SyncVariant variant, const Record& settings, const Record& store) {
    return variant == SyncVariant::ZarvikLevelSelect ? getZarvikBackupParam(settings, store)
                                                     : game::getBackupParam(settings, store);
}

void mergeStore(SyncVariant variant, const Record& profile, Record& store) {
    if (variant == SyncVariant::ZarvikLevelSelect) {
        mergeZarvikStore(profile, store);
    } else {
        game::getStoreSettings(profile, store);
    }
}

}  // namespace

// The element's own type is not checked here; serverTotals and planNewAccount turn away one that
// is not an object.
std::optional<Record> firstProfile(const std::string& response) {
    auto j = decodeAnswer(response);
    if (!j.is_array() || j.empty()) return std::nullopt;
    return j[0];
}

std::optional<std::string> registeredUserId(const std::string& response) {
    if (response.rfind("done", 0) != 0) return std::nullopt;
    // substr throws when its start lies past the end, so the size test lets a bare "done" yield an
    // empty id. "done+ 42" and "done: 42" both yield "42".
    return response.size() > 6 ? response.substr(6) : "";
}

bool registeredNewAccount(const std::string& response) { return response.rfind("done+ ", 0) == 0; }

std::optional<std::string> serviceRefusal(const std::string& response) {
    constexpr std::string_view kPrefix = "fail: ";
    // A prefix with nothing after it counts as no reason, so a returned text is not empty: "fail:
    // busy" gives "busy".
    if (response.rfind(kPrefix, 0) != 0 || response.size() == kPrefix.size()) return std::nullopt;
    return response.substr(kPrefix.size());
}

std::optional<long long> decimalNumber(const Record& value) {
    if (value.is_number_integer()) return value.get<long long>();
    if (!value.is_string()) return std::nullopt;
    const std::string& s = value.get_ref<const std::string&>();
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    // from_chars takes a minus sign but neither a plus sign nor leading spaces, so those are
    // stepped over by hand.
    if (b < e && s[b] == '+') ++b;
    long long n = 0;
    auto [end, ec] = std::from_chars(s.data() + b, s.data() + e, n);
    // from_chars stops at the first character it cannot use: "12.5" parses as 12 and is rejected
    // because end falls short. A number too large for long long sets ec and is rejected too.
    if (b == e || ec != std::errc() || end != s.data() + e) return std::nullopt;
    return n;
}

std::optional<ServerTotals> serverTotals(const Record& profile) {
    if (!profile.is_object()) return std::nullopt;
    auto read = [&](const char* key) {
        return profile.contains(key) ? decimalNumber(profile[key]) : std::nullopt;
    };
    auto total = read("totalScore");
    auto points = read("points");
    auto high = read("highScore");
    // One unreadable number discards all three, so a damaged answer cannot pass for a score of 0.
    if (!total || !points || !high) return std::nullopt;
    return ServerTotals{*total, *points, *high};
}

bool profileFlag(const Record& profile, const std::string& key) {
    return profile.is_object() && profile.contains(key) && profile[key].is_string() &&
           profile[key].get<std::string>() == "1";
}

std::optional<SyncPlan> mergeProfile(SyncVariant variant, const Record& settings, const Record& store,
                                     const Record& profile) {
    auto server = serverTotals(profile);
    if (!server) return std::nullopt;
    SyncPlan plan{settings, store, Record::object(), {}};
    Record& s = plan.settings;
    const long long localTotal = recordInt(settings, "totalScore");

    switch (variant) {
    case SyncVariant::StartUp:
        if (profileHasText(profile, "fbusername")) s["fbusername"] = profile["fbusername"];
        // A tie goes to the server: with both totals at 900, local points of 50 become the
        // server's 80.
        if (localTotal <= server->totalScore) takeTotals(s, *server);
        s["highScore"] = server->highScore;
        takeBonus(s, profile);
        mergeStore(variant, profile, plan.store);
        plan.backup = game::getBackupParam(s, plan.store);
        plan.steps = {SyncStep::SaveSettings, SyncStep::SaveStore, SyncStep::SendBackup};
        break;

    case SyncVariant::AfterSpending:
    case SyncVariant::ZarvikLevelSelect:
        // Strictly lower here, so a tie keeps the local points: with both totals at 900, a balance
        // spent down to 50 is not raised back to the server's 80.
        if (localTotal < server->totalScore) takeTotals(s, *server);
        s["highScore"] = server->highScore;
        takeBonus(s, profile);
        mergeStore(variant, profile, plan.store);
        plan.backup = backupFor(variant, s, plan.store);
        plan.steps = {SyncStep::SaveSettings, SyncStep::SendBackup, SyncStep::SaveStore};
        break;

    case SyncVariant::CookingResult:
    case SyncVariant::SigningResult: {
        if (recordText(s, "fbusername").empty() && profileHasText(profile, "fbusername")) {
            s["fbusername"] = profile["fbusername"];
        }
        // Backed up before any number is taken from the server: the level's scores go up first.
        mergeStore(variant, profile, plan.store);
        // Must stay after mergeStore, so that purchases known only to the server are not sent as
        // 0, and before takeTotals, which may replace the local totals in s.
        plan.backup = game::getBackupParam(s, plan.store);
        const bool cooking = variant == SyncVariant::CookingResult;
        auto behind = [cooking](long long local, long long remote) {
            return cooking ? local <= remote : local < remote;
        };
        if (behind(localTotal, server->totalScore)) takeTotals(s, *server);
        // Judged apart from the total: local 1200 with high score 90 against server 1500 with 70
        // ends as 1500 and 90. The local values come from the untouched input, not from s.
        if (behind(recordInt(settings, "highScore"), server->highScore)) s["highScore"] = server->highScore;
        takeBonus(s, profile);
        plan.steps = {SyncStep::SendBackup, SyncStep::SaveSettings, SyncStep::SaveStore};
        break;
    }
    }
    return plan;
}

Record getZarvikBackupParam(const Record& settings, const Record& store) {
    Record b = {
        {"type", "user"},
        {"fbusername", recordText(settings, "fbusername")},
        {"email", recordText(settings, "email")},
        {"password", ""},  // never in a backup's URL (see getBackupParam)
        {"totalScore", recordInt(settings, "totalScore")},
        {"highScore", recordInt(settings, "highScore")},
        {"point", recordInt(settings, "point")},
    };
    // Every good is sent, owned or not, as 1 or 0, so the store passed in should already hold the
    // merged purchases.
    for (const char* good : kZarvikGoods) b[std::string("store_") + good] = recordBool(store, good) ? 1 : 0;
    for (const char* level : kZarvikLevels) b[level] = recordBool(store, level) ? 1 : 0;
    return b;
}

Record& mergeZarvikStore(const Record& profile, Record& store) {
    for (const char* good : kZarvikGoods) {
        // Flags are only ever switched on: a good owned locally stays owned when the profile lacks
        // it.
        if (profileFlag(profile, std::string("store_") + good)) store[good] = true;
    }
    for (const char* level : kZarvikLevels) {
        if (profileFlag(profile, level)) store[level] = true;
    }
    return store;
}

RestorePlan planRestore(const Record& settings, const Record& store, const Record& profile) {
    RestorePlan plan{RestoreOutcome::NoProfile, settings, store, {}};
    auto server = serverTotals(profile);
    if (!server) return plan;
    Record& s = plan.settings;
    // Equal totals restore as well: 800 against 800 takes the server's copy, 801 against 800 is
    // refused.
    if (recordInt(settings, "totalScore") <= server->totalScore) {
        if (recordText(s, "fbusername").empty() && profileHasText(profile, "fbusername")) {
            s["fbusername"] = profile["fbusername"];
        }
        if (profileHasText(profile, "username")) s["username"] = profile["username"];
        takeTotals(s, *server);
        s["highScore"] = server->highScore;
        takeBonus(s, profile);
        s["loginBypass"] = true;
        game::getStoreSettings(profile, plan.store);
        plan.outcome = RestoreOutcome::Restored;
        plan.steps = {SyncStep::SaveSettings, SyncStep::SaveStore};
    } else {
        // The local progress is ahead: nothing is restored, and the credentials just entered go.
        s["email"] = "";
        s["password"] = "";
        plan.outcome = RestoreOutcome::Refused;
        plan.steps = {SyncStep::SaveSettings};
    }
    return plan;
}

RestorePlan planNewAccount(const Record& settings, const Record& store, const Record& profile) {
    RestorePlan plan{RestoreOutcome::NoProfile, settings, store, Record::object(), {}};
    // The profile's totals are not read, so an account without any numbers still takes the local
    // progress.
    if (!profile.is_object()) return plan;
    Record& s = plan.settings;
    s["loginBypass"] = true;
    takeBonus(s, profile);  // the bonus belongs to an account, not to the phone
    game::getStoreSettings(profile, plan.store);
    plan.backup = game::getBackupParam(s, plan.store);
    plan.outcome = RestoreOutcome::TookLocal;
    // takeLocalProgress carries out the two saves and returns the backup; SendBackup is left to
    // its caller.
    plan.steps = {SyncStep::SaveSettings, SyncStep::SaveStore, SyncStep::SendBackup};
    return plan;
}

}  // namespace stallora::cloud

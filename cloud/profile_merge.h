// How the saved records and the server's profile are brought together: pure functions that say
// what the records become, what is backed up and in which order things are saved and sent.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/records.h"

namespace stallora::cloud {

using game::Record;

// Who started the sync; each merges a little differently.
enum class SyncVariant { StartUp, CookingResult, SigningResult, AfterSpending, ZarvikLevelSelect };

// The first element of a profile answer (a JSON array of records), if there is one.
std::optional<Record> firstProfile(const std::string& response);

// The user id of a registration answer: "done", two more characters, then the id (possibly
// empty). Nothing for any answer that does not start with "done" (a refusal or a failure).
std::optional<std::string> registeredUserId(const std::string& response);
// Whether a registration made a new account: "done+ " before the id (a sign-in to a known
// account answers "done: ").
bool registeredNewAccount(const std::string& response);
// The reason our service gives with a refusal that is not "erro" (too many attempts and the time
// to wait, busy): the text after "fail: ". Nothing for any other answer.
std::optional<std::string> serviceRefusal(const std::string& response);

// The server's numbers; nothing when any of them does not read as a decimal number.
struct ServerTotals {
    long long totalScore = 0;
    long long points = 0;
    long long highScore = 0;
};
std::optional<ServerTotals> serverTotals(const Record& profile);
// "500", " -3 " and the JSON number 500 read as numbers; "", "5x", "1e3" and "12.5" do not.
std::optional<long long> decimalNumber(const Record& value);
// A profile flag is set only by the text "1".
bool profileFlag(const Record& profile, const std::string& key);

enum class SyncStep { SaveSettings, SaveStore, SendBackup };

struct SyncPlan {
    Record settings;              // the settings as they are to be saved
    Record store;                 // the purchases as they are to be saved
    Record backup;                // what SendBackup sends (empty when nothing is sent); its
                                  // purchases are the merged ones, since the service stores a
                                  // flag sent as 0 as not owned
    std::vector<SyncStep> steps;  // in the order they are to be carried out
};

// The merge of one variant; nothing (no merge, no backup) when the server's numbers do not
// read as numbers.
std::optional<SyncPlan> mergeProfile(SyncVariant variant, const Record& settings, const Record& store,
                                     const Record& profile);

// The Zarvik edition's backup and purchases merge cover only its own goods and levels 3 to 5.
Record getZarvikBackupParam(const Record& settings, const Record& store);
Record& mergeZarvikStore(const Record& profile, Record& store);

// The account screen's restore: the server's copy wins only when its total is not lower.
enum class RestoreOutcome { Restored, Refused, NoProfile, TookLocal };
struct RestorePlan {
    RestoreOutcome outcome = RestoreOutcome::NoProfile;
    Record settings;
    Record store;
    Record backup;  // what SendBackup sends
    std::vector<SyncStep> steps;
};
RestorePlan planRestore(const Record& settings, const Record& store, const Record& profile);
// A new account holds nothing yet: it takes the phone's progress (outcome TookLocal), which is
// backed up to it, and later starts log in with its user id (`loginBypass`).
RestorePlan planNewAccount(const Record& settings, const Record& store, const Record& profile);

}  // namespace stallora::cloud

// The keys of the saved records and their values in a new file, in one place.
#pragma once

#include <array>

namespace stallora::game {

// What a key of a record must hold; a loaded value of another kind is converted where its
// meaning is plain, else read as missing. A Code is text naming one of a few codes (the language):
// a value of another kind names none of them and is read as "", so the reader's rule for an
// unknown code applies rather than its rule for a missing one.
enum class ValueKind { WholeNumber, Flag, Text, TenScores, Code };

struct RecordKey {
    const char* key;
    ValueKind kind;
    long long newNumber;  // WholeNumber; also the value of each of the TenScores
    bool newFlag;         // Flag
};

inline constexpr int kScoreCount = 10;

// "gameSettings.json": the sixteen keys with their new-file values ("" for every text).
inline constexpr std::array<RecordKey, 16> kSettingsKeys = {{
    {"totalScore", ValueKind::WholeNumber, 0, false},
    {"highScore", ValueKind::WholeNumber, 0, false},
    {"submittedHighScore", ValueKind::WholeNumber, 0, false},
    {"point", ValueKind::WholeNumber, 0, false},
    {"soundOn", ValueKind::Flag, 0, true},
    {"musicOn", ValueKind::Flag, 0, true},
    {"needBackup", ValueKind::Flag, 0, false},
    {"username", ValueKind::Text, 0, false},
    {"userId", ValueKind::Text, 0, false},
    {"fbusername", ValueKind::Text, 0, false},
    {"email", ValueKind::Text, 0, false},
    {"password", ValueKind::Text, 0, false},
    {"showAds", ValueKind::Flag, 0, true},
    {"loginBypass", ValueKind::Flag, 0, false},
    {"bonus_10000", ValueKind::Flag, 0, false},
    {"scores", ValueKind::TenScores, 0, false},
}};

// "storeSettings.json": the goods, whose backup fields carry the prefix "store_" ...
inline constexpr std::array<const char*, 27> kStoreItemKeys = {
    "rice", "noodle", "spatula", "wok",
    "wok2", "wok3", "wok4", "wok5", "wok6", "wok7", "wok8", "wok9",
    "spatula3", "spatula4", "spatula5", "spatula6", "spatula7", "spatula8", "spatula9", "spatula10",
    "knife2",
    "rice_clam", "rice_shrimp", "rice_lobster", "noodle_clam", "noodle_shrimp", "noodle_lobster",
};
// ... and the levels bought with credits (1, 2 and 6 need none), whose backup fields do not.
inline constexpr std::array<const char*, 10> kStoreLevelKeys = {
    "level3", "level4", "level5", "level7", "level8", "level9", "level10", "level11", "level12", "level13",
};
inline constexpr const char* kBackupStorePrefix = "store_";

// "languageSettings.json", "levelPageSettings.json", "alertSettings.json".
inline constexpr RecordKey kLanguageKey = {"lang", ValueKind::Code, 0, false};
inline constexpr const char* kNewLanguage = "en";
inline constexpr RecordKey kLevelPageKey = {"currentPage", ValueKind::WholeNumber, 1, false};
inline constexpr RecordKey kAlertKey = {"isDialogShow", ValueKind::Flag, 0, false};

}  // namespace stallora::game

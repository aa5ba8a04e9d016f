// The five saved records in the documents folder and the backup record built from them.
// A record is a JSON object; a key missing from a loaded file counts as false, "" or 0.
#pragma once

#include <array>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/record_keys.h"

namespace stallora::game {

using Record = nlohmann::json;

inline constexpr const char* kSettingsFile = "gameSettings.json";
inline constexpr const char* kStoreFile = "storeSettings.json";
inline constexpr const char* kLanguageFile = "languageSettings.json";
inline constexpr const char* kLevelPageFile = "levelPageSettings.json";
inline constexpr const char* kAlertFile = "alertSettings.json";

// Writes the record as the whole content of the named file in the documents folder, atomically
// (a temporary file in the same folder, then rename). False when it cannot be written; the old
// file is then left whole.
bool saveTable(const Record& record, const std::string& fileName);
// The decoded file, or nothing when it cannot be read or is not valid JSON.
std::optional<Record> loadTable(const std::string& fileName);

// Each reads its file afresh; a missing, unreadable or malformed file becomes the record of a new
// file, saved at once.
Record loadSettings();
Record loadStore();
Record loadLanguage();
Record loadLevelPage();

// The flat record the cloud service stores (7 plain fields and 37 flags).
Record getBackupParam(const Record& settings, const Record& store);
// Merges a downloaded profile into the purchases record in place and returns it; never takes a
// purchase away.
Record& getStoreSettings(const Record& profile, Record& store);

// "Missing counts as false, "" or 0": typed reads that never throw.
bool recordBool(const Record& r, const std::string& key);
long long recordInt(const Record& r, const std::string& key);
std::string recordText(const Record& r, const std::string& key);
// The ten best scores of a settings record, best first; a missing or short list reads as zeros.
std::array<long long, kScoreCount> recordScores(const Record& settings);

// The record of a new file of each kind, as the loaders create it. The new language record holds
// `lang` "en", or nothing at all in the Zarvik edition.
Record newSettingsRecord();
Record newStoreRecord();
Record newLanguageRecord();
Record newLevelPageRecord();
Record newAlertRecord();

// The name under which the account password of the current documents folder is kept in the
// credential store (one per documents folder, so test runs never touch the player's own).
std::string accountPasswordName();

}  // namespace stallora::game

// The five saved records in the documents folder and the backup record built from them.
// A record is a JSON object; a key missing from a loaded file counts as false, "" or 0, and so
// does a key whose value means nothing for it (one console line names it; every other key stays).
// Every load and save goes through one keeper, which knows the records as they are now: a cloud
// answer that arrives after other screens have saved merges into that (currentRecord,
// updateRecord) instead of saving an older copy over it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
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

// A damaged record file that the game replaces is kept beside it under its name and this suffix
// ("gameSettings.json.damaged"), the newest only.
inline constexpr const char* kDamagedSuffix = ".damaged";

// Files beyond these bounds are damaged: a saved record is a few KB and nests two deep.
inline constexpr std::size_t kMaxRecordBytes = std::size_t{1} << 20;
inline constexpr std::size_t kMaxRecordDepth = 64;

// Writes the record as the whole content of the named file in the documents folder, atomically
// (a temporary file in the same folder, synced, renamed, the folder synced). The record becomes
// the one the game holds for that file, saved or not. False, with one console line, when it
// cannot be written (the old file is then left whole and the save is tried again at the next
// save of any record) or when the file is one that could not be read (never saved over).
bool saveTable(const Record& record, const std::string& fileName);
// The decoded file, or nothing when it is missing, cannot be read, or is not a JSON object
// within the bounds above.
std::optional<Record> loadTable(const std::string& fileName);

// Each reads its file afresh. A missing file, or one that was read and is damaged (not a JSON
// object within the bounds, or not a regular file), becomes the record of a new file, saved at
// once. A file that exists but cannot be read (or a folder in its place) is left untouched: the
// game plays on the record it holds in memory (a new one at first) and never saves over it.
Record loadSettings();
Record loadStore();
// Every screen reads its language here, so it also sets the language of the pictures with words
// (platform::setAssetLanguage).
Record loadLanguage();
// The language code it holds ("en", "zhtw", "zhcn"), loaded as loadLanguage does.
std::string loadedLanguage();
Record loadLevelPage();

// The record of the file as the running game holds it now: as last loaded or saved in this run
// (also when that save failed), else loaded through its loader.
Record currentRecord(const std::string& fileName);
// Which version of the file's record the game holds: it changes with every load and save, so a
// copy taken at one revision is known to be the newest as long as the revision stays.
std::uint64_t recordRevision(const std::string& fileName);
// Changes the record as it is now and saves it whole; for work that finishes after other screens
// may have saved (a cloud answer), so that their changes stay.
bool updateRecord(const std::string& fileName, const std::function<void(Record&)>& change);

// Forgets every record the game holds, as a new run of the game would (tests of restarts).
void forgetHeldRecords();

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

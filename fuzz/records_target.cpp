// The five record files all hold the input. Whatever it is: the loaders never crash, every known
// key they hand out holds its kind, a record saved and read again is the same record, and the
// backup record always has its 44 fields.
#include <string>

#include "fuzz/sandbox.h"
#include "fuzz/targets.h"
#include "game/record_keys.h"
#include "game/records.h"
#include "platform/storage/file_io.h"

namespace stallora::fuzz {

namespace {

using game::Record;
using game::ValueKind;

bool ofKind(const Record& value, ValueKind kind) {
    switch (kind) {
        case ValueKind::WholeNumber: return value.is_number_integer();
        case ValueKind::Flag: return value.is_boolean();
        case ValueKind::Text:
        case ValueKind::Code: return value.is_string();
        case ValueKind::TenScores:
            if (!value.is_array() || value.size() != game::kScoreCount) return false;
            for (const auto& entry : value)
                if (!entry.is_number_integer()) return false;
            return true;
    }
    return false;
}

void requireKinds(const Record& record, const game::RecordKey* keys, std::size_t count, const char* file) {
    require(record.is_object(), file);
    for (std::size_t i = 0; i < count; ++i) {
        auto found = record.find(keys[i].key);
        if (found != record.end() && !ofKind(*found, keys[i].kind)) fail(std::string(file) + ": " + keys[i].key);
    }
}

void requireFlags(const Record& store) {
    require(store.is_object(), "store record");
    for (const char* key : game::kStoreItemKeys)
        if (store.contains(key)) require(store[key].is_boolean(), key);
    for (const char* key : game::kStoreLevelKeys)
        if (store.contains(key)) require(store[key].is_boolean(), key);
}

}  // namespace

int recordFiles(const std::uint8_t* data, std::size_t size) {
    const auto folder = sandbox() / "documents";
    std::filesystem::create_directories(folder);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const char* file : {game::kSettingsFile, game::kStoreFile, game::kLanguageFile, game::kLevelPageFile,
                             game::kAlertFile}) {
        platform::storage::writeWholeFile(folder / file, text);
    }
    game::forgetHeldRecords();

    Record settings = game::loadSettings();
    requireKinds(settings, game::kSettingsKeys.data(), game::kSettingsKeys.size(), "settings");
    Record store = game::loadStore();
    requireFlags(store);
    requireKinds(game::loadLanguage(), &game::kLanguageKey, 1, "language");
    requireKinds(game::loadLevelPage(), &game::kLevelPageKey, 1, "level page");
    if (auto alert = game::loadTable(game::kAlertFile)) require(alert->is_object(), "alert record");

    // What was loaded goes back to disk and reads the same (also in a new run).
    require(game::saveTable(settings, game::kSettingsFile), "settings saved");
    require(game::saveTable(store, game::kStoreFile), "store saved");
    game::forgetHeldRecords();
    require(game::loadSettings() == settings, "settings read back the same");
    require(game::loadStore() == store, "store reads back the same");

    Record backup = game::getBackupParam(settings, store);
    require(backup.size() == 44, "the backup record has 7 fields and 37 flags");
    return 0;
}

}  // namespace stallora::fuzz

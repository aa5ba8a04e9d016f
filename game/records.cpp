// Reading and writing the saved records: whole files in the documents folder, the repair of older
// settings files, and the account password kept in the credential store instead of the file.
#include "game/records.h"

#include <span>

#include "game/record_values.h"
#include "platform/log.h"
#include "platform/render/assets.h"
#include "platform/storage/credential_store.h"
#include "platform/storage/documents.h"
#include "platform/storage/file_io.h"

namespace stallora::game {

namespace storage = platform::storage;

namespace {

constexpr const char* kPasswordKey = "password";

enum class FileState { Missing, Damaged, Loaded };

struct FileRead {
    FileState state = FileState::Missing;
    Record record;
    bool passwordInFile = false;  // the settings file itself still holds a non-empty password
};

bool isSettingsFile(const std::string& fileName) { return fileName == kSettingsFile; }

std::optional<std::string> storedPassword() {
    return storage::credentialStore().get(accountPasswordName());
}

FileRead readRecordFile(const std::string& fileName) {
    FileRead read;
    auto path = storage::documentPath(fileName);
    if (!path) return read;
    std::error_code ec;
    if (!std::filesystem::exists(*path, ec)) return read;
    read.state = FileState::Damaged;
    auto text = storage::readWholeFile(*path);
    if (!text) return read;
    auto record = Record::parse(*text, nullptr, false);
    if (!record.is_object()) return read;

    if (isSettingsFile(fileName)) {
        auto found = record.find(kPasswordKey);
        bool empty = found == record.end() || (found->is_string() && found->get_ref<const std::string&>().empty());
        if (empty) {
            record[kPasswordKey] = storedPassword().value_or("");
        } else {
            read.passwordInFile = true;
        }
    }
    read.state = FileState::Loaded;
    read.record = std::move(record);
    return read;
}

// The password that goes into the settings file: "" once the credential store holds it. Only when
// the store refuses it and the file already held this very password is the file left holding it,
// so that a broken store never loses the account password.
std::string passwordForFile(const std::string& password) {
    auto& store = storage::credentialStore();
    const std::string name = accountPasswordName();
    // Settings are saved after every change; the store is only written when the password changed.
    bool kept = password.empty() ? store.erase(name) : store.get(name) == password || store.set(name, password);
    if (kept) return "";
    platform::consoleLine("Records: the credential store did not take the account password");
    if (password.empty()) return "";
    auto path = storage::documentPath(kSettingsFile);
    auto text = path ? storage::readWholeFile(*path) : std::nullopt;
    auto old = text ? Record::parse(*text, nullptr, false) : Record();
    return recordText(old, kPasswordKey) == password ? password : "";
}

// True when every known key present holds a value of its kind (normalising whole numbers).
bool normalizeRecord(Record& record, std::span<const RecordKey> keys) {
    for (const auto& key : keys) {
        auto found = record.find(key.key);
        if (found != record.end() && !normalizeValue(key.kind, *found)) return false;
    }
    return true;
}

// Loads a record file, or creates, saves and returns the record of a new file.
Record loadOrCreate(const std::string& fileName, std::span<const RecordKey> keys, Record (*makeNew)(),
                    FileRead* loaded = nullptr) {
    FileRead read = readRecordFile(fileName);
    if (read.state == FileState::Loaded && normalizeRecord(read.record, keys)) {
        if (loaded) *loaded = read;
        return std::move(read.record);
    }
    if (read.state == FileState::Damaged || read.state == FileState::Loaded) {
        platform::consoleLine("Records: " + fileName + " was damaged; a new one was made");
    }
    Record fresh = makeNew();
    saveTable(fresh, fileName);
    return fresh;
}

const std::array<RecordKey, kStoreItemKeys.size() + kStoreLevelKeys.size()>& storeKeys() {
    static const auto keys = [] {
        std::array<RecordKey, kStoreItemKeys.size() + kStoreLevelKeys.size()> all{};
        std::size_t i = 0;
        for (const char* key : kStoreItemKeys) all[i++] = {key, ValueKind::Flag, 0, false};
        for (const char* key : kStoreLevelKeys) all[i++] = {key, ValueKind::Flag, 0, false};
        return all;
    }();
    return keys;
}

}  // namespace

std::string accountPasswordName() {
    return "password@" + storage::documentsFolder().string();
}

bool saveTable(const Record& record, const std::string& fileName) {
    auto path = storage::documentPath(fileName);
    if (!path) return false;
    const auto dump = [](const Record& r) { return r.dump(-1, ' ', false, Record::error_handler_t::replace); };
    if (isSettingsFile(fileName) && record.is_object()) {
        Record forFile = record;
        forFile[kPasswordKey] = passwordForFile(recordText(record, kPasswordKey));
        return storage::writeFileAtomic(*path, dump(forFile));
    }
    return storage::writeFileAtomic(*path, dump(record));
}

std::optional<Record> loadTable(const std::string& fileName) {
    FileRead read = readRecordFile(fileName);
    if (read.state != FileState::Loaded) return std::nullopt;
    return std::move(read.record);
}

Record loadSettings() {
    FileRead loaded;
    Record settings = loadOrCreate(kSettingsFile, kSettingsKeys, newSettingsRecord, &loaded);
    if (loaded.state != FileState::Loaded) return settings;

    // Files written before these keys existed are completed one key (and one save) at a time.
    bool saved = false;
    const auto repair = [&](const char* key, Record value) {
        if (settings.contains(key)) return;
        settings[key] = std::move(value);
        saveTable(settings, kSettingsFile);
        saved = true;
    };
    repair("submittedHighScore", 0);
    repair("fbusername", "");
    repair("needBackup", true);
    // A password still in the file moves to the credential store; the file keeps "".
    if (loaded.passwordInFile && !saved) saveTable(settings, kSettingsFile);
    return settings;
}

Record loadStore() {
    return loadOrCreate(kStoreFile, storeKeys(), newStoreRecord);
}

Record loadLanguage() {
    Record record = loadOrCreate(kLanguageFile, std::span(&kLanguageKey, 1), newLanguageRecord);
    // Every screen reads its language here, so the pictures that carry words follow it too.
    platform::setAssetLanguage(recordText(record, "lang"));
    return record;
}

Record loadLevelPage() {
    return loadOrCreate(kLevelPageFile, std::span(&kLevelPageKey, 1), newLevelPageRecord);
}

}  // namespace stallora::game

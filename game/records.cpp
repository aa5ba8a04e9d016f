// Reading and writing the saved records: whole files in the documents folder, the per-key repair
// of loaded values, the repair of older settings files, files that cannot be read, failed saves,
// and the account password kept in the credential store instead of the file.
#include "game/records.h"

#include <cerrno>
#include <map>
#include <set>
#include <span>

#include "game/record_book.h"
#include "game/record_text.h"
#include "game/record_values.h"
#include "platform/json_bounds.h"
#include "platform/log.h"
#include "platform/render/assets.h"
#include "platform/storage/credential_store.h"
#include "platform/storage/documents.h"
#include "platform/storage/file_io.h"

namespace stallora::game {

namespace storage = platform::storage;

namespace {

constexpr const char* kPasswordKey = "password";
constexpr std::size_t kShownValueChars = 40;  // enough to recognise a value in a console line

enum class FileState { Missing, Unreadable, Folder, Damaged, Loaded };

struct FileRead {
    FileState state = FileState::Missing;
    Record record;
    std::string why;              // Unreadable, Damaged: in a few words
    bool keepBytes = false;       // Damaged: a regular file, whose bytes are kept aside when replaced
    bool passwordInFile = false;  // the settings file itself still holds a non-empty password
};

bool isSettingsFile(const std::string& fileName) { return fileName == kSettingsFile; }

void say(const std::string& line) { platform::consoleLine("Records: " + line); }
void sayOnce(const std::string& line) {
    if (RecordBook::now().firstTime(line)) say(line);
}

std::optional<std::string> storedPassword() {
    return storage::credentialStore().get(accountPasswordName());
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

// The keys a record file must hold of a kind; none for a file that is not one of the five.
std::span<const RecordKey> keysOf(const std::string& fileName) {
    if (fileName == kSettingsFile) return kSettingsKeys;
    if (fileName == kStoreFile) return storeKeys();
    if (fileName == kLanguageFile) return {&kLanguageKey, 1};
    if (fileName == kLevelPageFile) return {&kLevelPageKey, 1};
    if (fileName == kAlertFile) return {&kAlertKey, 1};
    return {};
}

std::string shown(const Record& value, const std::string& key) {
    if (key == kPasswordKey) return "a value that is not text";  // never a password on the console
    std::string text = value.dump(-1, ' ', false, Record::error_handler_t::replace);
    return text.size() > kShownValueChars ? text.substr(0, kShownValueChars) + "..." : text;
}

// A value of the wrong kind spoils only its own key: converted where its meaning is plain, else
// read as missing; so does a value mended before decoding (too large a number, text that is not
// Unicode). Unknown keys stay as they are. One console line a key says what became of it.
void repairKeys(const std::string& fileName, Record& record, const std::vector<MendedValue>& mended) {
    std::map<std::string, std::string> held;  // what the file held, for each key that changed
    for (const MendedValue& value : mended) held.emplace(value.key, value.held);
    for (const RecordKey& key : keysOf(fileName)) {
        auto found = record.find(key.key);
        if (found == record.end()) continue;
        Record before = *found;
        Repair repair = repairValue(key.kind, *found);
        if (repair == Repair::Kept) continue;
        held.emplace(key.key, shown(before, key.key));
        if (repair == Repair::Dropped) record.erase(found);
    }
    for (const auto& [key, before] : held) {
        auto now = record.find(key);
        std::string readAs = now == record.end() ? "missing" : key == kPasswordKey ? "text" : shown(*now, key);
        sayOnce(fileName + ": \"" + key + "\" held " + before + ", read as " + readAs);
    }
}

FileRead readRecordFile(const std::string& fileName) {
    FileRead read;
    auto path = storage::documentPath(fileName);
    if (!path) return read;
    storage::FileRead raw = storage::readFile(*path, kMaxRecordBytes);
    switch (raw.status) {
        case storage::ReadStatus::Missing: return read;
        case storage::ReadStatus::Unreadable:
            read.state = FileState::Unreadable;
            read.why = storage::describeError(raw.error);
            return read;
        case storage::ReadStatus::Folder: read.state = FileState::Folder; return read;
        case storage::ReadStatus::NotRegular:
            read.state = FileState::Damaged;
            read.why = "not a regular file";
            return read;
        case storage::ReadStatus::TooLarge:
            read.state = FileState::Damaged;
            read.why = "larger than " + std::to_string(kMaxRecordBytes) + " bytes";
            read.keepBytes = true;
            return read;
        case storage::ReadStatus::Read: break;
    }
    RecordText text = readRecordText(raw.content);
    Record& record = text.record;
    if (!record.is_object()) {
        read.state = FileState::Damaged;
        read.keepBytes = true;
        read.why = text.refusal == platform::JsonRefusal::None ? "not a JSON object"
                                                                : platform::describeRefusal(text.refusal);
        return read;
    }
    repairKeys(fileName, record, text.mended);

    if (isSettingsFile(fileName)) {
        std::string inFile = recordText(record, kPasswordKey);
        if (inFile.empty()) {
            record[kPasswordKey] = storedPassword().value_or("");
        } else {
            read.passwordInFile = true;
        }
    }
    read.state = FileState::Loaded;
    read.record = std::move(record);
    return read;
}

// What the book does with a read: which files are kept untouched, what the game holds.
void note(const std::string& fileName, const FileRead& read) {
    RecordBook& book = RecordBook::now();
    switch (read.state) {
        case FileState::Unreadable:
            book.keepUntouched(fileName, "it could not be read (" + read.why + ") and is kept as it is");
            sayOnce(fileName + " cannot be read (" + read.why +
                    "): it is left as it is, and the game plays on without saving over it");
            return;
        case FileState::Folder:
            book.keepUntouched(fileName, "a folder stands in its place");
            sayOnce(fileName + " is a folder, not a file: the game plays on a new record that it cannot save there");
            return;
        case FileState::Loaded: book.hold(fileName, read.record); break;
        case FileState::Damaged:
        case FileState::Missing: break;
    }
    book.release(fileName);
    if (read.state == FileState::Damaged && read.keepBytes) book.markDamaged(fileName);
    else book.unmarkDamaged(fileName);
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
    say("the credential store did not take the account password");
    if (password.empty()) return "";
    auto path = storage::documentPath(kSettingsFile);
    auto text = path ? storage::readFile(*path, kMaxRecordBytes) : storage::FileRead{};
    return recordText(readRecordText(text.content).record, kPasswordKey) == password ? password : "";
}

// Writes one record file; 0 or the errno of the failed step.
int writeRecord(const Record& record, const std::string& fileName, const std::filesystem::path& path) {
    const auto dump = [](const Record& r) { return r.dump(-1, ' ', false, Record::error_handler_t::replace); };
    if (isSettingsFile(fileName) && record.is_object()) {
        Record forFile = record;
        forFile[kPasswordKey] = passwordForFile(recordText(record, kPasswordKey));
        return storage::replaceFile(path, dump(forFile));
    }
    return storage::replaceFile(path, dump(record));
}

// The damaged file that a save is about to replace goes aside as "<name>.damaged" (the newest
// only), so that a player or a support person can still recover what it held. When it cannot
// go aside, it is not saved over.
bool keepDamagedBytes(const std::string& fileName, const std::filesystem::path& path) {
    RecordBook& book = RecordBook::now();
    const std::string aside = fileName + kDamagedSuffix;
    int error = storage::renameFile(path, path.parent_path() / aside);
    if (error == ENOENT) {
        book.unmarkDamaged(fileName);  // gone meanwhile: nothing to keep
        return true;
    }
    std::error_code ec;
    if (error != 0 && std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
        book.keepUntouched(fileName, "its damaged bytes could not be kept as " + aside + " (" +
                                         storage::describeError(error) + ")");
        sayOnce(fileName + " was not saved: " + *book.untouchedBecause(fileName));
        return false;
    }
    book.unmarkDamaged(fileName);
    say(fileName + ": the damaged file is kept as " + aside);
    return true;
}

// Writes the book's record of the file, saying so when it fails; true when it is on disk.
bool writeHeld(const std::string& fileName) {
    RecordBook& book = RecordBook::now();
    const Record* record = book.held(fileName);
    auto path = storage::documentPath(fileName);
    if (!record || !path) return false;
    if (const std::string* why = book.untouchedBecause(fileName)) {
        say(fileName + " was not saved: " + *why);
        return false;
    }
    if (book.damaged(fileName) && !keepDamagedBytes(fileName, *path)) return false;
    int error = writeRecord(*record, fileName, *path);
    if (error != 0) {
        say(fileName + " could not be saved (" + storage::describeError(error) + "); the next save tries again");
        book.owe(fileName);
        return false;
    }
    book.paid(fileName);
    return true;
}

// Loads a record file, or makes the record of a new file: saved at once when the file is missing
// or damaged, only held when a file that cannot be read is in the way.
Record loadOrCreate(const std::string& fileName, Record (*makeNew)(), FileRead* loaded = nullptr) {
    FileRead read = readRecordFile(fileName);
    note(fileName, read);
    if (loaded) *loaded = read;
    if (read.state == FileState::Loaded) return std::move(read.record);
    if (read.state == FileState::Unreadable || read.state == FileState::Folder) {
        RecordBook& book = RecordBook::now();
        if (const Record* held = book.held(fileName)) return *held;
        Record fresh = makeNew();
        book.hold(fileName, fresh);
        return fresh;
    }
    Record fresh = makeNew();
    if (read.state == FileState::Damaged) say(fileName + " was damaged (" + read.why + "); a new one replaces it");
    RecordBook& book = RecordBook::now();
    std::optional<Record> before;
    if (const Record* held = book.held(fileName)) before = *held;
    // A damaged file whose bytes could not be kept aside stays, and the game plays on what it holds.
    if (!saveTable(fresh, fileName) && book.untouchedBecause(fileName) && before) {
        book.hold(fileName, *before);
        return *before;
    }
    return fresh;
}

}  // namespace

std::string accountPasswordName() {
    return "password@" + storage::documentsFolder().string();
}

bool saveTable(const Record& record, const std::string& fileName) {
    if (!storage::documentPath(fileName)) {
        say("\"" + fileName + "\" is not a plain file name; nothing was saved");
        return false;
    }
    RecordBook& book = RecordBook::now();
    // From now on this is the record the game holds for the file, whether it reaches the disk or not.
    book.hold(fileName, record);
    if (!writeHeld(fileName)) return false;
    // The disk takes writes again: what an earlier failed save owed goes out too.
    for (const std::string& owed : book.owed()) writeHeld(owed);
    return true;
}

std::optional<Record> loadTable(const std::string& fileName) {
    FileRead read = readRecordFile(fileName);
    note(fileName, read);
    if (read.state == FileState::Damaged) say(fileName + " was damaged (" + read.why + ")");
    if (read.state != FileState::Loaded) return std::nullopt;
    return std::move(read.record);
}

Record loadSettings() {
    FileRead loaded;
    Record settings = loadOrCreate(kSettingsFile, newSettingsRecord, &loaded);
    if (loaded.state != FileState::Loaded) return settings;

    // Files written before these keys existed are completed, and saved once for all of them.
    bool completed = false;
    const auto complete = [&](const char* key, Record value) {
        if (settings.contains(key)) return;
        settings[key] = std::move(value);
        completed = true;
    };
    complete("submittedHighScore", 0);
    complete("fbusername", "");
    complete("needBackup", true);
    // A password still in the file moves to the credential store; the file keeps "".
    if (completed || loaded.passwordInFile) saveTable(settings, kSettingsFile);
    return settings;
}

Record loadStore() {
    return loadOrCreate(kStoreFile, newStoreRecord);
}

Record loadLanguage() {
    Record record = loadOrCreate(kLanguageFile, newLanguageRecord);
    // Every screen reads its language here, so the pictures that carry words follow it too.
    platform::setAssetLanguage(recordText(record, "lang"));
    return record;
}

std::string loadedLanguage() { return recordText(loadLanguage(), "lang"); }

Record loadLevelPage() {
    return loadOrCreate(kLevelPageFile, newLevelPageRecord);
}

Record currentRecord(const std::string& fileName) {
    if (const Record* held = RecordBook::now().held(fileName)) return *held;
    if (fileName == kSettingsFile) return loadSettings();
    if (fileName == kStoreFile) return loadStore();
    if (fileName == kLanguageFile) return loadLanguage();
    if (fileName == kLevelPageFile) return loadLevelPage();
    return loadTable(fileName).value_or(Record::object());
}

void forgetHeldRecords() { RecordBook::forget(); }

std::uint64_t recordRevision(const std::string& fileName) { return RecordBook::now().revision(fileName); }

bool updateRecord(const std::string& fileName, const std::function<void(Record&)>& change) {
    Record record = currentRecord(fileName);
    change(record);
    return saveTable(record, fileName);
}

}  // namespace stallora::game

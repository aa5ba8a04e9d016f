#include "game/recorded_records.h"

#include <algorithm>

#include "game/record_text.h"
#include "game/records.h"

namespace stallora::game {

namespace {
bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}
}  // namespace

std::optional<std::string> recordableDocument(const std::string& fileName, const std::string& bytes) {
    // A damaged file kept aside is for a person to recover, never read by the game; it may still
    // hold what the game keeps to itself.
    if (endsWith(fileName, kDamagedSuffix)) return std::nullopt;
    if (fileName != kSettingsFile) return bytes;
    RecordText text = readRecordText(bytes);
    Record& settings = text.record;
    if (!settings.is_object()) return std::nullopt;
    auto password = settings.find("password");
    // The decoded record holds one value a key; the bytes may hold the key more than once.
    bool onePassword = std::count(text.keys.begin(), text.keys.end(), "password") <= 1;
    // Untouched bytes where there is nothing to take out, so the replay reads the very same file.
    if (password == settings.end() || (*password == "" && onePassword)) return bytes;
    *password = "";
    return settings.dump(-1, ' ', false, Record::error_handler_t::replace);
}

}  // namespace stallora::game

#include "game/recorded_records.h"

#include "game/records.h"
#include "platform/json_bounds.h"

namespace stallora::game {

std::optional<std::string> recordableDocument(const std::string& fileName, const std::string& bytes) {
    if (fileName != kSettingsFile) return bytes;
    Record settings = platform::parseJsonBounded(bytes, {kMaxRecordBytes, kMaxRecordDepth});
    if (!settings.is_object()) return std::nullopt;
    auto password = settings.find("password");
    // Untouched bytes where there is nothing to take out, so the replay reads the very same file.
    if (password == settings.end() || *password == "") return bytes;
    *password = "";
    return settings.dump(-1, ' ', false, Record::error_handler_t::replace);
}

}  // namespace stallora::game

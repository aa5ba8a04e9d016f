// The two conversions between the local records and the flat backup record of the cloud service.
#include <string>

#include "game/records.h"

namespace stallora::game {

namespace {

// Calls fn(backupField, storeKey) for each of the 37 flags.
template <typename Fn>
void forEachStoreFlag(Fn&& fn) {
    for (const char* key : kStoreItemKeys) fn(std::string(kBackupStorePrefix) + key, std::string(key));
    for (const char* key : kStoreLevelKeys) fn(std::string(key), std::string(key));
}

}  // namespace

Record getBackupParam(const Record& settings, const Record& store) {
    Record backup = Record::object();
    backup["type"] = "user";
    for (const char* key : {"fbusername", "email"}) backup[key] = recordText(settings, key);
    // The password travels only at registration: a backup goes out in a URL, which proxies and
    // access logs keep. The field stays, empty, where the service expects it.
    backup["password"] = "";
    for (const char* key : {"totalScore", "highScore", "point"}) backup[key] = recordInt(settings, key);
    forEachStoreFlag([&](const std::string& field, const std::string& key) {
        backup[field] = recordBool(store, key) ? 1 : 0;
    });
    return backup;
}

Record& getStoreSettings(const Record& profile, Record& store) {
    if (!store.is_object()) store = Record::object();
    forEachStoreFlag([&](const std::string& field, const std::string& key) {
        // Only the text "1" marks a purchase; a merge never takes one away.
        if (recordText(profile, field) == "1") store[key] = true;
    });
    return store;
}

}  // namespace stallora::game

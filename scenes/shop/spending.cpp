/*
 * Keeps a screen's copies of the two records in step with the saved ones by comparing revision
 * numbers, and saves changes back.
 */
#include "scenes/shop/spending.h"

#include "game/globals.h"
#include "game/records.h"

namespace stallora::shop {

// Call this before changing a copy: when a file's revision has moved, its copy is replaced whole
// and unsaved edits in it are lost.
void refreshRecords(cloud::SyncRecords& records) {
    if (records.settingsRevision != game::recordRevision(game::kSettingsFile))
        records.settings = game::currentRecord(game::kSettingsFile);
    if (records.storeRevision != game::recordRevision(game::kStoreFile))
        records.store = game::currentRecord(game::kStoreFile);
    records.settingsRevision = game::recordRevision(game::kSettingsFile);
    records.storeRevision = game::recordRevision(game::kStoreFile);
}

void saveSpending(cloud::SyncRecords& records) {
    game::saveTable(records.store, game::kStoreFile);
    // Read after the save, so that the next refreshRecords does not take this save for somebody
    // else's.
    records.storeRevision = game::recordRevision(game::kStoreFile);
    saveSettings(records);
}

void saveSettings(cloud::SyncRecords& records) {
    game::saveTable(records.settings, game::kSettingsFile);
    records.settingsRevision = game::recordRevision(game::kSettingsFile);
}

std::shared_ptr<cloud::ProfileSync> syncAfterSpending(std::shared_ptr<cloud::SyncRecords> records,
                                                      cloud::SyncVariant variant) {
    const game::Globals& g = game::globals();
    return cloud::syncProfile(variant, std::move(records), {g.NIMBRA_Access_Key, g.NIMBRA_Secret_Key});
}

}  // namespace stallora::shop

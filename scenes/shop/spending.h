// Spending credits, as the level selections and the shop do it: the screen's copies are brought
// up to date first when something else has saved since they were taken (a late cloud answer, a
// purchase that completed elsewhere), then the purchases record is saved, then the settings
// record, then the quiet profile sync starts (it needs the network and a saved user id; the
// screens never wait for it).
#pragma once

#include <memory>

#include "cloud/profile_sync.h"

namespace stallora::shop {

// Takes the records as the game holds them now into the copies whose file has been saved or
// loaded since they were taken, and marks both copies as the newest.
void refreshRecords(cloud::SyncRecords& records);

// Saves "storeSettings.json", then "gameSettings.json", and marks the copies as the newest.
void saveSpending(cloud::SyncRecords& records);
// Saves "gameSettings.json" alone, likewise.
void saveSettings(cloud::SyncRecords& records);

// Starts `syncProfile` in the given variant on the screen's records, with the service keys of
// the run.
std::shared_ptr<cloud::ProfileSync> syncAfterSpending(std::shared_ptr<cloud::SyncRecords> records,
                                                      cloud::SyncVariant variant = cloud::SyncVariant::AfterSpending);

}  // namespace stallora::shop

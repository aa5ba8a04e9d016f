// Spending credits, as the level selections and the shop do it: the purchases record is saved
// first, then the settings record, then the quiet profile sync starts (it needs the network and
// a saved user id; the screens never wait for it).
#pragma once

#include <memory>

#include "cloud/profile_sync.h"

namespace stallora::shop {

// Saves "storeSettings.json", then "gameSettings.json".
void saveSpending(const cloud::SyncRecords& records);

// Starts `syncProfile` in the given variant on the screen's records, with the service keys of
// the run.
std::shared_ptr<cloud::ProfileSync> syncAfterSpending(std::shared_ptr<cloud::SyncRecords> records,
                                                      cloud::SyncVariant variant = cloud::SyncVariant::AfterSpending);

}  // namespace stallora::shop

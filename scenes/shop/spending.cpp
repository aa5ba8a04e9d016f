#include "scenes/shop/spending.h"

#include "game/globals.h"
#include "game/records.h"

namespace stallora::shop {

void saveSpending(const cloud::SyncRecords& records) {
    game::saveTable(records.store, game::kStoreFile);
    game::saveTable(records.settings, game::kSettingsFile);
}

std::shared_ptr<cloud::ProfileSync> syncAfterSpending(std::shared_ptr<cloud::SyncRecords> records,
                                                      cloud::SyncVariant variant) {
    const game::Globals& g = game::globals();
    return cloud::syncProfile(variant, std::move(records), {g.NIMBRA_Access_Key, g.NIMBRA_Secret_Key});
}

}  // namespace stallora::shop

// What a screen's test starts from: a phone with nothing on it but a fresh documents folder, a
// credential store in memory, the ordinary edition and the run's flags as the game sets them at
// start; and the store stand-in answered by the test, as Apple's store.
#pragma once

#include <filesystem>
#include <memory>

#include "game/edition.h"
#include "game/globals.h"
#include "game/store_products.h"
#include "platform/services/store.h"
#include "platform/storage/credential_store.h"
#include "platform/storage/documents.h"

namespace stallora::testing {

inline void freshPhone(const std::filesystem::path& documents) {
    platform::storage::setDocumentsFolder(documents);
    platform::storage::setCredentialStore(std::make_unique<platform::storage::MemoryCredentialStore>());
    game::setZarvikEdition(false);
    game::globals() = game::Globals{};
}

// The store stand-in afresh: Apple's, scripted, stocked with the desktop catalogue, and the
// game's product list chosen for it. Reset it with `platform::services::store() = {}` after.
inline void scriptedAppleStore() {
    auto& store = platform::services::store();
    store = platform::services::Store();
    store.setPlatformStore("apple");
    store.setForm(platform::services::StoreForm::Scripted);
    store.stock(game::desktopCatalogue());
    game::chooseProductList("apple");
}

}  // namespace stallora::testing

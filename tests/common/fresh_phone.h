// What a screen's test starts from: a phone with nothing on it but a fresh documents folder, a
// credential store in memory, the ordinary edition and the run's flags as the game sets them at
// start; no ads, the Facebook stand-in and the store stand-in answered by the test.
#pragma once

#include <filesystem>
#include <memory>

#include "game/edition.h"
#include "game/globals.h"
#include "game/store_products.h"
#include "platform/services/ads.h"
#include "platform/services/facebook.h"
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

// No banner: the flag off and the ads stand-in as new.
inline void noAds() {
    game::globals().have_ads = false;
    platform::services::ads().reset();
}

// The Facebook stand-in as new, answered by the test's script.
inline void scriptedFacebook() {
    // No token issuer: a test that wants signed tokens points the stand-in at its service.
    platform::services::facebook().setTokenIssuer("");
    platform::services::facebook().reset();
    platform::services::facebook().setForm(platform::services::FacebookForm::Scripted);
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

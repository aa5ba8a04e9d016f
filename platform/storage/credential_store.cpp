// The in-memory form and the choice of the process-wide store.
#include "platform/storage/credential_store.h"

#include <utility>

#include "platform/storage/documents.h"

namespace stallora::platform::storage {

namespace {

// Keeps one process-wide store in a function-local static, which starts out null.
// setCredentialStore fills it, or else the first credentialStore call does, taking the secret
// service if its probe succeeds and the file form otherwise. The map-backed store needs neither
// and can be told to refuse changes while its reads still work.
std::unique_ptr<CredentialStore>& currentStore() {
    static std::unique_ptr<CredentialStore> store;
    return store;
}

}  // namespace

std::optional<std::string> MemoryCredentialStore::get(const std::string& name) {
    auto it = secrets_.find(name);
    if (it == secrets_.end()) return std::nullopt;
    return it->second;
}

bool MemoryCredentialStore::set(const std::string& name, const std::string& secret) {
    if (failing) return false;
    secrets_[name] = secret;
    return true;
}

bool MemoryCredentialStore::erase(const std::string& name) {
    if (failing) return false;
    secrets_.erase(name);
    return true;
}

std::filesystem::path defaultCredentialFolder() {
    return gameDataFolder() / "credentials";
}

std::unique_ptr<CredentialStore> openPlatformCredentialStore() {
    if (secretServiceAvailable()) {
        return makeSecretServiceStore();
    }
    return std::make_unique<FileCredentialStore>(defaultCredentialFolder());
}

CredentialStore& credentialStore() {
    auto& store = currentStore();
    if (!store) {
        store = openPlatformCredentialStore();
    }
    return *store;
}

// Replacing the store destroys the previous one, so a reference kept from credentialStore()
// dangles afterwards. Passing null makes the next credentialStore() call open the platform store
// again.
void setCredentialStore(std::unique_ptr<CredentialStore> store) {
    currentStore() = std::move(store);
}

}  // namespace stallora::platform::storage

// Protected storage for secrets such as the account password: the desktop's secret service where
// one runs, else a file only the user can read, and an in-memory form for tests. Secrets are never
// logged by any form.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace stallora::platform::storage {

class CredentialStore {
public:
    virtual ~CredentialStore() = default;
    // The secret kept under the name, or nothing when there is none or it cannot be read.
    virtual std::optional<std::string> get(const std::string& name) = 0;
    // Keeps the secret under the name, replacing any earlier one. False when it could not be kept.
    virtual bool set(const std::string& name, const std::string& secret) = 0;
    // Forgets the name. True also when nothing was kept under it.
    virtual bool erase(const std::string& name) = 0;
    // "secret service", "file" or "memory": for the start-up console line.
    virtual std::string kind() const = 0;
};

// Secrets in memory only; `failing` makes every set and erase refuse (for tests of a broken store).
class MemoryCredentialStore : public CredentialStore {
public:
    std::optional<std::string> get(const std::string& name) override;
    bool set(const std::string& name, const std::string& secret) override;
    bool erase(const std::string& name) override;
    std::string kind() const override { return "memory"; }

    bool failing = false;
    const std::map<std::string, std::string>& secrets() const { return secrets_; }

private:
    std::map<std::string, std::string> secrets_;
};

// Secrets in one JSON file of mode 0600 inside a folder of mode 0700 owned by the user. A folder or
// file that is a symbolic link or belongs to someone else is refused.
class FileCredentialStore : public CredentialStore {
public:
    explicit FileCredentialStore(std::filesystem::path folder);
    std::optional<std::string> get(const std::string& name) override;
    bool set(const std::string& name, const std::string& secret) override;
    bool erase(const std::string& name) override;
    std::string kind() const override { return "file"; }

    std::filesystem::path filePath() const;

private:
    std::filesystem::path folder_;
};

// The default folder of the file form: gameDataFolder()/"credentials".
std::filesystem::path defaultCredentialFolder();

// True when a D-Bus session answers within a short time-out, a secret service owns its name and
// its default collection is unlocked. Any doubt gives false.
bool secretServiceAvailable();
// The secret service form; use only when secretServiceAvailable() said true.
std::unique_ptr<CredentialStore> makeSecretServiceStore();
// The secret service when it answers, else the file form in defaultCredentialFolder().
std::unique_ptr<CredentialStore> openPlatformCredentialStore();

// The process-wide store. Start-up (or a test) sets it; until then it is opened on first use with
// openPlatformCredentialStore().
CredentialStore& credentialStore();
void setCredentialStore(std::unique_ptr<CredentialStore> store);

}  // namespace stallora::platform::storage

// The file form of the credential store: one JSON object of name -> secret in a file of mode 0600,
// inside a folder of mode 0700, both owned by the user and neither a symbolic link.
#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/json_bounds.h"
#include "platform/storage/credential_store.h"
#include "platform/storage/file_io.h"

namespace stallora::platform::storage {

namespace {

constexpr const char* kCredentialFile = "credentials.json";

// Makes the folder when missing and checks it is ours and private (tightening its mode if not).
bool privateFolderReady(const std::filesystem::path& folder) {
    if (!makeFolders(folder, 0700)) return false;
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
        return false;
    }
    return (st.st_mode & 077) == 0 || ::chmod(folder.c_str(), 0700) == 0;
}

// The kept secrets; an absent file is an empty object, a file that is not ours is refused.
std::optional<nlohmann::json> readSecrets(const std::filesystem::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return nlohmann::json::object();
        return std::nullopt;
    }
    struct stat st {};
    bool ours = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
    if (ours && (st.st_mode & 077) != 0) ::fchmod(fd, 0600);
    ::close(fd);
    if (!ours) return std::nullopt;

    auto text = readWholeFile(path);
    if (!text) return std::nullopt;
    auto secrets = parseJsonBounded(*text);
    // A damaged file holds nothing we can use; the next set starts it afresh.
    if (!secrets.is_object()) return nlohmann::json::object();
    return secrets;
}

bool folderExists(const std::filesystem::path& folder) {
    struct stat st {};
    return ::lstat(folder.c_str(), &st) == 0;
}

bool writeSecrets(const std::filesystem::path& path, const nlohmann::json& secrets) {
    return writeFileAtomic(path, secrets.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace

FileCredentialStore::FileCredentialStore(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::filesystem::path FileCredentialStore::filePath() const {
    return folder_ / kCredentialFile;
}

std::optional<std::string> FileCredentialStore::get(const std::string& name) {
    // Looking up or forgetting in a store never written to leaves no trace on disk.
    if (!folderExists(folder_)) return std::nullopt;
    if (!privateFolderReady(folder_)) return std::nullopt;
    auto secrets = readSecrets(filePath());
    if (!secrets) return std::nullopt;
    auto it = secrets->find(name);
    if (it == secrets->end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

bool FileCredentialStore::set(const std::string& name, const std::string& secret) {
    if (!privateFolderReady(folder_)) return false;
    auto secrets = readSecrets(filePath());
    if (!secrets) return false;
    (*secrets)[name] = secret;
    return writeSecrets(filePath(), *secrets);
}

bool FileCredentialStore::erase(const std::string& name) {
    if (!folderExists(folder_)) return true;
    if (!privateFolderReady(folder_)) return false;
    auto secrets = readSecrets(filePath());
    if (!secrets) return false;
    if (secrets->erase(name) == 0) return true;
    return writeSecrets(filePath(), *secrets);
}

}  // namespace stallora::platform::storage

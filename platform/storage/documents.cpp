// The documents folder: chosen once at start, the default under the user's data folder.
#include "platform/storage/documents.h"

#include <cstdlib>
#include <system_error>

#include <pwd.h>
#include <unistd.h>

#include "platform/storage/file_io.h"

namespace stallora::platform::storage {

namespace {

std::optional<std::filesystem::path>& currentFolder() {
    static std::optional<std::filesystem::path> folder;
    return folder;
}

std::filesystem::path absoluteFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    auto absolute = std::filesystem::absolute(folder, ec);
    return (ec ? folder : absolute).lexically_normal();
}

}  // namespace

std::filesystem::path gameDataFolder() {
    // XDG says a relative XDG_DATA_HOME is invalid and must be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') {
        return std::filesystem::path(xdg) / "stallora";
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') {
        const passwd* entry = getpwuid(geteuid());
        home = entry != nullptr ? entry->pw_dir : nullptr;
    }
    // Without any home the current directory is the only place we may assume is ours.
    std::filesystem::path base = (home != nullptr && home[0] == '/') ? home : ".";
    return absoluteFolder(base / ".local" / "share" / "stallora");
}

void setDocumentsFolder(const std::filesystem::path& folder) {
    currentFolder() = absoluteFolder(folder);
}

const std::filesystem::path& documentsFolder() {
    auto& folder = currentFolder();
    if (!folder) {
        folder = gameDataFolder() / "documents";
    }
    return *folder;
}

std::optional<std::filesystem::path> documentPath(std::string_view name) {
    return joinFileName(documentsFolder(), name);
}

}  // namespace stallora::platform::storage

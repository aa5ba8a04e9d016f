#include "platform/storage/install_paths.h"

#include <cstdlib>
#include <string>

namespace stallora::platform::storage {

std::optional<std::filesystem::path> installedDataFolder() {
    std::error_code ec;
    // The executable's own path, not the current directory: a menu entry starts it anywhere.
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::nullopt;
    auto data = exe.parent_path().parent_path() / "share" / "stallora";
    if (!std::filesystem::is_directory(data / "assets", ec)) return std::nullopt;
    return data;
}

std::optional<std::filesystem::path> userConfigFolder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // The base-directory rule: a relative value is to be ignored.
    if (xdg && *xdg == '/') return std::filesystem::path(xdg) / "stallora";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".config" / "stallora";
    return std::nullopt;
}

}  // namespace stallora::platform::storage

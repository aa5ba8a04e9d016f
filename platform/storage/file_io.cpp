// Whole-file reads and atomic writes with POSIX calls, so that every step can be checked and a
// failed save never leaves half a file behind.
#include "platform/storage/file_io.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include "platform/web/browser.h"
#endif

namespace stallora::platform::storage {

namespace {

std::function<bool(WriteStep)>& failureHook() {
    static std::function<bool(WriteStep)> hook;
    return hook;
}

// False when a test asked this step to fail.
bool stepAllowed(WriteStep step) {
    const auto& hook = failureHook();
    return !hook || hook(step);
}

bool writeAll(int fd, std::string_view content) {
    while (!content.empty()) {
        ssize_t n = ::write(fd, content.data(), content.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

void syncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

bool isPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::optional<std::filesystem::path> joinFileName(const std::filesystem::path& folder,
                                                  std::string_view name) {
    if (!isPlainFileName(name)) return std::nullopt;
    return folder / std::filesystem::path(std::string(name));
}

bool makeFolders(const std::filesystem::path& folder, unsigned mode) {
    std::filesystem::path partial;
    for (const auto& part : folder) {
        partial /= part;
        if (::mkdir(partial.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST) {
            return false;
        }
    }
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<std::string> readWholeFile(const std::filesystem::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string content;
    char buffer[8192];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        content.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return content;
}

bool writeFileAtomic(const std::filesystem::path& path, std::string_view content) {
    const auto folder = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    if (!isPlainFileName(path.filename().native()) || !makeFolders(folder)) return false;

    // A unique temporary name in the same folder, so the rename stays on one file system.
    std::string temp = (folder / ("." + path.filename().native() + ".XXXXXX")).native();
    int fd = stepAllowed(WriteStep::CreateTemp) ? ::mkostemp(temp.data(), O_CLOEXEC) : -1;
    if (fd < 0) return false;

    bool ok = stepAllowed(WriteStep::Write) && writeAll(fd, content);
    ok = ok && stepAllowed(WriteStep::Sync) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && stepAllowed(WriteStep::Rename) && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    syncFolder(folder);
#ifdef __EMSCRIPTEN__
    // In a browser the file is written only once the page's storage is written back.
    web::flushPersistentStorage();
#endif
    return true;
}

void setWriteFailureHook(std::function<bool(WriteStep)> hook) {
    failureHook() = std::move(hook);
}

}  // namespace stallora::platform::storage

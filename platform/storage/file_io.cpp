// Whole-file reads and atomic writes with POSIX calls, so that every step can be checked and a
// failed save never leaves half a file behind.
#include "platform/storage/file_io.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include "platform/web/browser.h"
#endif

namespace stallora::platform::storage {

namespace {

std::function<bool(WriteStep)>& writeHook() {
    static std::function<bool(WriteStep)> hook;
    return hook;
}

std::function<int(const std::filesystem::path&)>& readHook() {
    static std::function<int(const std::filesystem::path&)> hook;
    return hook;
}

// False when a test asked this step to fail; errno then says EIO, as a refusing disk would.
bool stepAllowed(WriteStep step) {
    const auto& hook = writeHook();
    if (!hook || hook(step)) return true;
    errno = EIO;
    return false;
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

int syncFolder(const std::filesystem::path& folder) {
    if (!stepAllowed(WriteStep::SyncFolder)) return errno;
#ifdef __EMSCRIPTEN__
    // The browser's file system has no folders to sync (it refuses with EINVAL): its whole
    // storage is written back after the save instead.
    (void)folder;
    return 0;
#endif
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

// Reads to the end, stopping as soon as more than maxBytes have come.
ReadStatus readAll(int fd, std::size_t maxBytes, std::string& content, int& error) {
    char buffer[8192];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errno;
            return ReadStatus::Unreadable;
        }
        if (n == 0) return ReadStatus::Read;
        if (content.size() + static_cast<std::size_t>(n) > maxBytes) return ReadStatus::TooLarge;
        content.append(buffer, static_cast<std::size_t>(n));
    }
}

// ".<name>.XXXXXX", the temporary name replaceFile gives the file `name`.
bool isTemporaryOf(std::string_view entry, std::string_view name) {
    constexpr std::size_t kSuffix = 7;  // "." and mkstemp's six characters
    return entry.size() == 1 + name.size() + kSuffix && entry[0] == '.' && entry.substr(1, name.size()) == name &&
           entry[1 + name.size()] == '.';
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
        // A folder that is there is not made again (the browser's file system answers a mkdir of
        // its root "/" with EINVAL rather than EEXIST).
        struct stat there {};
        if (::stat(partial.c_str(), &there) == 0 && S_ISDIR(there.st_mode)) continue;
        if (::mkdir(partial.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST) {
            return false;
        }
    }
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

FileRead readFile(const std::filesystem::path& path, std::size_t maxBytes) {
    FileRead out;
    if (const auto& hook = readHook()) {
        if (int injected = hook(path)) {
            out.status = ReadStatus::Unreadable;
            out.error = injected;
            return out;
        }
    }
    // Without O_NONBLOCK, opening a named pipe waits for a writer for ever.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        out.error = errno;
        out.status = (errno == ENOENT || errno == ENOTDIR) ? ReadStatus::Missing : ReadStatus::Unreadable;
        return out;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        out.error = errno;
        out.status = ReadStatus::Unreadable;
    } else if (S_ISDIR(st.st_mode)) {
        out.status = ReadStatus::Folder;
    } else if (!S_ISREG(st.st_mode)) {
        out.status = ReadStatus::NotRegular;
    } else if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        out.status = ReadStatus::TooLarge;
    } else {
        out.status = readAll(fd, maxBytes, out.content, out.error);
    }
    ::close(fd);
    if (out.status != ReadStatus::Read) out.content.clear();
    return out;
}

std::optional<std::string> readWholeFile(const std::filesystem::path& path) {
    FileRead read = readFile(path);
    if (read.status != ReadStatus::Read) return std::nullopt;
    return std::move(read.content);
}

int replaceFile(const std::filesystem::path& path, std::string_view content) {
    const auto folder = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    if (!isPlainFileName(path.filename().native())) return EINVAL;
    errno = 0;
    if (!makeFolders(folder)) return errno != 0 && errno != EEXIST ? errno : ENOTDIR;

    // A unique temporary name in the same folder, so the rename stays on one file system.
    std::string temp = (folder / ("." + path.filename().native() + ".XXXXXX")).native();
    int fd = stepAllowed(WriteStep::CreateTemp) ? ::mkostemp(temp.data(), O_CLOEXEC) : -1;
    if (fd < 0) return errno;

    int error = 0;
    const auto step = [&error](bool ok) {
        if (!ok && error == 0) error = errno != 0 ? errno : EIO;
        return ok;
    };
    // The content reaches the disk before the name points at it: a crash keeps the old file.
    bool ok = step(stepAllowed(WriteStep::Write) && writeAll(fd, content)) &&
              step(stepAllowed(WriteStep::Sync) && ::fsync(fd) == 0);
    ok = step(::close(fd) == 0) && ok;
    ok = ok && step(stepAllowed(WriteStep::Rename) && ::rename(temp.c_str(), path.c_str()) == 0);
    if (!ok) {
        ::unlink(temp.c_str());
        return error;
    }
    // Only once the folder is synced does the new name survive a power loss. The new content is
    // in place already, so a failure here is reported and the caller saves again next time.
    int synced = syncFolder(folder);
#ifdef __EMSCRIPTEN__
    // In a browser the file is written only once the page's storage is written back.
    web::flushPersistentStorage();
#endif
    return synced;
}

bool writeFileAtomic(const std::filesystem::path& path, std::string_view content) {
    return replaceFile(path, content) == 0;
}

int renameFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (!stepAllowed(WriteStep::Rename) || ::rename(from.c_str(), to.c_str()) != 0) return errno;
    return syncFolder(to.parent_path().empty() ? std::filesystem::path(".") : to.parent_path());
}

int writeWholeFile(const std::filesystem::path& path, std::string_view content) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) return errno;
    int error = writeAll(fd, content) ? 0 : errno;
    // A full disk may only say so when the last buffer goes out, at the close.
    if (::close(fd) != 0 && error == 0) error = errno;
    return error;
}

int removeUnfinishedSaves(const std::filesystem::path& folder, std::initializer_list<const char*> fileNames) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        std::string_view name = entry->d_name;
        bool ours = false;
        for (const char* file : fileNames) ours = ours || isTemporaryOf(name, file);
        if (!ours) continue;
        struct stat st {};
        const auto path = folder / std::string(name);
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(path.c_str()) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}

std::string describeError(int error) { return std::strerror(error); }

void setWriteFailureHook(std::function<bool(WriteStep)> hook) {
    writeHook() = std::move(hook);
}

void setReadFailureHook(std::function<int(const std::filesystem::path&)> hook) {
    readHook() = std::move(hook);
}

}  // namespace stallora::platform::storage

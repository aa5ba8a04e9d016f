// Whole-file reads and atomic whole-file writes, the only way the game touches its own files.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace stallora::platform::storage {

// True for a plain file name: not empty, not "." or "..", no path separator and no NUL.
bool isPlainFileName(std::string_view name);
// folder/name, or nothing when the name is not a plain file name.
std::optional<std::filesystem::path> joinFileName(const std::filesystem::path& folder,
                                                  std::string_view name);

// Creates the folder and any missing parents with the given mode (parents that exist are left
// as they are). False when it cannot be made or a non-folder is in the way.
bool makeFolders(const std::filesystem::path& folder, unsigned mode = 0700);

// What a read found. Only Read carries content.
enum class ReadStatus {
    Read,        // a regular file, read whole
    Missing,     // nothing of that name
    Unreadable,  // there, but opening or reading it failed (permissions, an I/O error)
    Folder,      // a folder stands where the file should be
    NotRegular,  // a named pipe, socket or device: never opened for reading, so it cannot block
    TooLarge,    // a regular file longer than the bound given
};
struct FileRead {
    ReadStatus status = ReadStatus::Missing;
    std::string content;
    int error = 0;  // errno of a failed open or read
};
// Reads a regular file whole, never waiting on a pipe or device (it is opened without blocking
// and checked with fstat first) and never holding more than maxBytes.
FileRead readFile(const std::filesystem::path& path,
                  std::size_t maxBytes = std::numeric_limits<std::size_t>::max());
// The whole content of a regular file, or nothing when it cannot be read.
std::optional<std::string> readWholeFile(const std::filesystem::path& path);

// Replaces the file's content as a whole: writes a temporary file in the same folder (mode 0600),
// syncs it, renames it over the target and syncs the folder, so that after a crash or a power
// loss the file holds either its old or its new content. Creates the folder (mode 0700) when
// missing. On a failure before the rename the old file is left whole and the temporary file is
// removed. Returns 0, or the errno of the step that failed.
int replaceFile(const std::filesystem::path& path, std::string_view content);
// replaceFile's outcome as a yes or no.
bool writeFileAtomic(const std::filesystem::path& path, std::string_view content);

// Renames the file (replacing what `to` names) and syncs the folder, so that the new name
// survives a power loss. Returns 0, or the errno of the step that failed.
int renameFile(const std::filesystem::path& from, const std::filesystem::path& to);

// Writes the file in place (created, or truncated first), checking every write and the close,
// for outputs such as screenshots and dumps that may go to any path, a device included.
// Returns 0, or the errno of the call that failed.
int writeWholeFile(const std::filesystem::path& path, std::string_view content);

// Removes the temporary files that replaceFile leaves behind when the program is killed in the
// middle of a save (".<name>.XXXXXX" beside each of the named files). Returns how many it removed.
int removeUnfinishedSaves(const std::filesystem::path& folder, std::initializer_list<const char*> fileNames);

// A short reason for a console line: strerror of the errno.
std::string describeError(int error);

// The steps of replaceFile at which a test may make it fail, as if the disk refused there.
enum class WriteStep { CreateTemp, Write, Sync, Rename, SyncFolder };
// When set, called before each step; returning false makes that step fail with EIO (a test may
// also end the process there, to play a crash). Tests only.
void setWriteFailureHook(std::function<bool(WriteStep)> hook);
// When set, called before each read; a non-zero errno makes that read fail with it (EACCES for a
// file the player cannot read). Tests only, since a test run as root can read anything.
void setReadFailureHook(std::function<int(const std::filesystem::path&)> hook);

}  // namespace stallora::platform::storage

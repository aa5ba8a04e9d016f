// Whole-file reads and atomic whole-file writes, the only way the game touches its own files.
#pragma once

#include <filesystem>
#include <functional>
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

// The whole content of a regular file, or nothing when it cannot be read.
std::optional<std::string> readWholeFile(const std::filesystem::path& path);

// Replaces the file's content as a whole: writes a temporary file in the same folder (mode 0600),
// syncs it, renames it over the target and syncs the folder. Creates the folder (mode 0700) when
// missing. On any failure the old file is left whole and the temporary file is removed.
bool writeFileAtomic(const std::filesystem::path& path, std::string_view content);

// The steps of writeFileAtomic at which a test may make it fail, as if the disk refused there.
enum class WriteStep { CreateTemp, Write, Sync, Rename };
// When set, called before each step; returning false makes that step fail. Tests only.
void setWriteFailureHook(std::function<bool(WriteStep)> hook);

}  // namespace stallora::platform::storage

// The app's documents folder, where the saved records live, and the game's own data folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace stallora::platform::storage {

// The folder of the game's own data: $XDG_DATA_HOME/stallora, else ~/.local/share/stallora.
std::filesystem::path gameDataFolder();

// Set once at start (from --documents) and by tests; defaults to gameDataFolder()/"documents".
// A relative folder is made absolute against the current directory.
void setDocumentsFolder(const std::filesystem::path& folder);
const std::filesystem::path& documentsFolder();

// The named file in the documents folder, or nothing for a name that is not a plain file name.
std::optional<std::filesystem::path> documentPath(std::string_view name);

}  // namespace stallora::platform::storage

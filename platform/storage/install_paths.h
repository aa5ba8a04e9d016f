// Where an installed game finds its shipped files and the player's configuration folder.
#pragma once

#include <filesystem>
#include <optional>

namespace stallora::platform::storage {

// <prefix>/share/stallora when this executable runs from <prefix>/games (or bin) of an installed layout;
// nothing for a run from the build tree.
std::optional<std::filesystem::path> installedDataFolder();

// $XDG_CONFIG_HOME/stallora, else ~/.config/stallora; nothing when neither variable is set.
std::optional<std::filesystem::path> userConfigFolder();

}  // namespace stallora::platform::storage

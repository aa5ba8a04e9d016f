// Finds the asset names a source tree asks for: every string literal that starts with "images/"
// or "sound/". A literal with a file ending is a whole name; one without is the start of a
// composed name ("images/bg" + level + ".png").
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace stallora::artbake {

struct AssetReference {
  std::filesystem::path file;
  int line = 0;
  std::string name;
  bool composed() const;  // no file ending: a prefix of composed names
};

std::vector<AssetReference> scanSources(const std::filesystem::path& root, const std::vector<std::string>& folders);
// True when the manifest has the whole name, or for a composed start, at least one name with it.
bool manifestCovers(const AssetReference& ref);

}  // namespace stallora::artbake

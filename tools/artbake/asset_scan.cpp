// Scanning sources for asset names.
#include "asset_scan.h"

#include <fstream>
#include <regex>

#include "manifest.h"

namespace stallora::artbake {

// Collects the quoted asset names in a source tree and checks them against the manifest. Each line
// is first stripped of comments, then searched for literals, and each hit is kept with its file
// and line number. Whether a name has a known file ending decides how it is matched later: as a
// whole or as a prefix.
bool AssetReference::composed() const {
  for (const char* ending : {".png", ".mp3", ".json"}) {
    if (name.ends_with(ending)) return false;
  }
  return true;
}

namespace {

// The code of a line without its comments; `inBlock` carries a /* comment across lines.
std::string codeOnly(const std::string& line, bool& inBlock) {
  // Strings are copied whole, so the // inside "a//b" does not start a comment. Only the block
  // comment state outlives a line; a string is taken to end with it.
  std::string out;
  bool inString = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    char c = line[i], next = i + 1 < line.size() ? line[i + 1] : '\0';
    if (inBlock) {
      if (c == '*' && next == '/') {
        inBlock = false;
        ++i;
      }
      continue;
    }
    if (inString) {
      out += c;
      if (c == '\\' && next) out += line[++i];
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '/' && next == '/') break;
    if (c == '/' && next == '*') {
      inBlock = true;
      ++i;
      continue;
    }
    if (c == '"') inString = true;
    // For '\'' the search starts three characters on, past the escaped quote. With no closing
    // quote, as in 1'000, the character is copied like any other.
    if (c == '\'') {
      // A character literal such as '"' must not open a string.
      std::size_t end = line.find('\'', i + (next == '\\' ? 3 : 2));
      if (end != std::string::npos) {
        out += line.substr(i, end - i + 1);
        i = end;
        continue;
      }
    }
    out += c;
  }
  return out;
}

}  // namespace

std::vector<AssetReference> scanSources(const std::filesystem::path& root, const std::vector<std::string>& folders) {
  // Group 1 is the name without its quotes. A literal containing a backslash does not match.
  static const std::regex literal(R"re("((?:images|sound)/[^"\\]*)")re");
  std::vector<AssetReference> refs;
  for (const std::string& folder : folders) {
    std::filesystem::path dir = root / folder;
    if (!std::filesystem::is_directory(dir)) continue;  // folders appear as the game grows
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
      if (!entry.is_regular_file()) continue;
      auto ext = entry.path().extension();
      if (ext != ".cpp" && ext != ".h" && ext != ".hpp" && ext != ".json") continue;
      std::ifstream in(entry.path());
      std::string line;
      // Reset for each file, so an unclosed comment cannot hide the next file.
      bool inBlock = false;
      for (int number = 1; std::getline(in, line); ++number) {
        std::string text = codeOnly(line, inBlock);
        for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) {
          refs.push_back({entry.path(), number, (*it)[1].str()});
        }
      }
    }
  }
  return refs;
}

bool manifestCovers(const AssetReference& ref) {
  // "images/bg" is covered by an asset such as "images/bg1.png", while "images/bg1.png" needs an
  // equal path.
  for (const Asset& a : manifest()) {
    if (ref.composed() ? a.path.starts_with(ref.name) : a.path == ref.name) return true;
  }
  return false;
}

}  // namespace stallora::artbake

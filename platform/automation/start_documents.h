// The documents folder a recorded session started from, carried in its recording as lines
// "0 document NAME HEX", one a file, so that the recording plays again from the same saved
// records on any machine. A replay writes them into the folder its --documents names, never
// into the player's own one unasked.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace stallora::platform::automation {

// A file larger than this is left out of a recording (the saved records are a few hundred bytes).
inline constexpr std::size_t kMaxStartDocumentBytes = 1 << 20;

struct StartDocument {
    std::string name;
    std::string bytes;
};

// Reads the arguments of a "document" line (NAME, then the content as hex, none for an empty
// file); empty when they read, else what is wrong. Only plain names that are not hidden (a
// save's temporary file starts with a dot) are taken.
std::string readDocumentLine(const std::vector<std::string>& args, StartDocument& out);

// What of a file (its name, its bytes) a recording may carry; nothing to leave it out.
using DocumentFilter = std::function<std::optional<std::string>(const std::string& name, const std::string& bytes)>;

// The "document NAME HEX" lines for the regular files directly in `folder`, by name, each as the
// filter lets it go; a file that cannot be read, is too large or is held back by the filter is
// left out with a console line.
std::vector<std::string> documentLines(const std::filesystem::path& folder, const DocumentFilter& filter = {});

// Writes each document into `folder` whole, saying on the console which files the folder holds
// besides (the session did not start with them). False with why when a file cannot be written.
bool writeStartDocuments(const std::vector<StartDocument>& documents, const std::filesystem::path& folder,
                         std::string& error);

}  // namespace stallora::platform::automation

/*
 * Turns a documents folder into text lines for a recording, and such lines back into files for a
 * replay. documentLines() lists the folder, sorts the names and encodes what the filter lets
 * through as hex. readDocumentLine() decodes the arguments of one line into a StartDocument, and
 * writeStartDocuments() puts a list of those on disk. The functions share no state, only the rule
 * for names and the size limit.
 */
#include "platform/automation/start_documents.h"

#include <algorithm>
#include <set>
#include <system_error>

#include "platform/automation/recorder.h"
#include "platform/log.h"
#include "platform/storage/file_io.h"

namespace stallora::platform::automation {

namespace {
// The order matters: front() is asked only of a name that has passed the plain-name test.
bool carriedName(const std::string& name) { return storage::isPlainFileName(name) && name.front() != '.'; }
}  // namespace

// `out` is assigned only after every check has passed, so a refused line leaves it as it was.
std::string readDocumentLine(const std::vector<std::string>& args, StartDocument& out) {
    if (args.empty() || args.size() > 2) return "\"document\" takes a file name and its content as hex";
    if (!carriedName(args[0])) return "\"document\" needs a plain file name, not \"" + args[0] + "\"";
    std::string bytes;
    // With one argument `bytes` stays empty, which means an empty file and not an error.
    if (args.size() == 2 && !fromHex(args[1], bytes)) return "\"document\" needs its content as pairs of hex digits";
    if (bytes.size() > kMaxStartDocumentBytes) return "\"document\" holds more than 1 MiB";
    out = {args[0], std::move(bytes)};
    return "";
}

std::vector<std::string> documentLines(const std::filesystem::path& folder, const DocumentFilter& filter) {
    std::vector<std::string> names;
    std::error_code ec;
    // With an error_code the iterator is simply empty when the folder cannot be opened, so a
    // missing folder gives no lines.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::string name = entry.path().filename().string();
        std::error_code kindError;
        // is_regular_file() follows links, so a link to a regular file would pass it; the second
        // test keeps links out.
        if (carriedName(name) && entry.is_regular_file(kindError) && !entry.is_symlink(kindError))
            names.push_back(name);
    }
    // Directory order is unspecified, and sorting makes the order of the lines repeatable.
    std::sort(names.begin(), names.end());
    std::vector<std::string> lines;
    for (const std::string& name : names) {
        storage::FileRead read = storage::readFile(folder / name, kMaxStartDocumentBytes);
        if (read.status != storage::ReadStatus::Read) {
            consoleLine("record: " + name + " is left out of the recording (" +
                        (read.status == storage::ReadStatus::TooLarge ? std::string("over 1 MiB")
                                                                      : storage::describeError(read.error)) +
                        ")");
            continue;
        }
        std::optional<std::string> carried = filter ? filter(name, read.content) : std::optional(read.content);
        if (!carried) {
            consoleLine("record: " + name + " is left out of the recording (the game keeps it to itself)");
            continue;
        }
        // A file a.txt holding "Hi" gives "document a.txt 4869"; an empty one gives "document
        // a.txt" with no trailing blank, the one-argument form readDocumentLine() takes.
        lines.push_back("document " + name + (carried->empty() ? "" : " " + toHex(*carried)));
    }
    return lines;
}

bool writeStartDocuments(const std::vector<StartDocument>& documents, const std::filesystem::path& folder,
                         std::string& error) {
    std::set<std::string> carried;
    for (const StartDocument& document : documents) {
        // Zero means success. The first failure ends the work, and documents written before it
        // stay in the folder.
        if (int failed = storage::replaceFile(folder / document.name, document.bytes); failed != 0) {
            error = (folder / document.name).string() + ": cannot write the recording's document (" +
                    storage::describeError(failed) + ")";
            return false;
        }
        carried.insert(document.name);
    }
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::string name = entry.path().filename().string();
        if (carriedName(name) && !carried.count(name))
            consoleLine("script: " + (folder / name).string() + " was not in the documents the session started with");
    }
    return true;
}

}  // namespace stallora::platform::automation

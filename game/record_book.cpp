/*
 * Owns the single in-memory record book, made when first asked for and rebuilt when the documents
 * folder differs from the one it was made with. Its lookups hand out pointers into its own maps,
 * so these die with the book.
 */
#include "game/record_book.h"

#include <memory>

#include "platform/log.h"
#include "platform/storage/documents.h"
#include "platform/storage/file_io.h"

namespace stallora::game {

namespace {
std::unique_ptr<RecordBook>& theBook() {
    static std::unique_ptr<RecordBook> book;
    return book;
}
}  // namespace

RecordBook& RecordBook::now() {
    auto& book = theBook();
    const auto& folder = platform::storage::documentsFolder();
    // References from earlier calls dangle after this reset.
    if (!book || book->folder_ != folder) book.reset(new RecordBook(folder));
    return *book;
}

void RecordBook::forget() { theBook().reset(); }

RecordBook::RecordBook(std::filesystem::path folder) : folder_(std::move(folder)) {
    int removed = platform::storage::removeUnfinishedSaves(
        folder_, {kSettingsFile, kStoreFile, kLanguageFile, kLevelPageFile, kAlertFile});
    if (removed > 0) {
        platform::consoleLine("Records: removed " + std::to_string(removed) + " unfinished save(s) of an earlier run");
    }
}

void RecordBook::hold(const std::string& fileName, const Record& record) {
    // Shared by all books and counted up from 1, so a number seen before forget cannot come back
    // in the next book, and 0 is left to mean never held.
    static std::uint64_t lastRevision = 0;
    held_[fileName] = record;
    revisions_[fileName] = ++lastRevision;
}

std::uint64_t RecordBook::revision(const std::string& fileName) const {
    auto it = revisions_.find(fileName);
    return it == revisions_.end() ? 0 : it->second;
}

const Record* RecordBook::held(const std::string& fileName) const {
    auto it = held_.find(fileName);
    return it == held_.end() ? nullptr : &it->second;
}

const std::string* RecordBook::untouchedBecause(const std::string& fileName) const {
    auto it = untouched_.find(fileName);
    return it == untouched_.end() ? nullptr : &it->second;
}

}  // namespace stallora::game

// The running game's one keeper of the saved records: what each record file holds now (as last
// read or saved, a save that failed included), which files may not be saved over, which saves
// are still owed, and which console lines were said already. One book per documents folder, so
// a run (or a test) that moves to another folder starts afresh. Only records.cpp uses it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/records.h"

namespace stallora::game {

class RecordBook {
public:
    // The book of the current documents folder. Its first use removes the temporary files of
    // saves that a kill interrupted.
    static RecordBook& now();
    // Drops the book: the next use starts as a new run of the game would.
    static void forget();

    // Every record held is a new revision of its file (numbered across books, never reused).
    void hold(const std::string& fileName, const Record& record);
    const Record* held(const std::string& fileName) const;
    std::uint64_t revision(const std::string& fileName) const;

    // A file that exists but cannot be read is kept as it is: nothing is saved over it until it
    // reads again (or is gone).
    void keepUntouched(const std::string& fileName, const std::string& why) { untouched_[fileName] = why; }
    void release(const std::string& fileName) { untouched_.erase(fileName); }
    const std::string* untouchedBecause(const std::string& fileName) const;

    // A file read as damaged (a regular file that is no record): the save that replaces it keeps
    // its bytes aside first.
    void markDamaged(const std::string& fileName) { damaged_.insert(fileName); }
    void unmarkDamaged(const std::string& fileName) { damaged_.erase(fileName); }
    bool damaged(const std::string& fileName) const { return damaged_.count(fileName) != 0; }

    // Saves that failed, tried again at the next save.
    void owe(const std::string& fileName) { owed_.insert(fileName); }
    void paid(const std::string& fileName) { owed_.erase(fileName); }
    std::vector<std::string> owed() const { return {owed_.begin(), owed_.end()}; }

    // True the first time the line is offered: repeated loads of one bad file say it once.
    bool firstTime(const std::string& line) { return said_.insert(line).second; }

private:
    explicit RecordBook(std::filesystem::path folder);

    std::filesystem::path folder_;
    std::map<std::string, Record> held_;
    std::map<std::string, std::uint64_t> revisions_;
    std::map<std::string, std::string> untouched_;
    std::set<std::string> owed_;
    std::set<std::string> damaged_;
    std::set<std::string> said_;
};

}  // namespace stallora::game

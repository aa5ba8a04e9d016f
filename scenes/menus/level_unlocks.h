// The rules of choosing a level, apart from any drawing: which levels are open, what touching
// one does (an unlock spends the credits and sets the level's key in the screen's records), how
// its button reads, and the pages of a paged selection. Both editions' level selections use it.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "cloud/profile_sync.h"

namespace stallora::menus {

// How a level opens.
enum class LevelGate {
    Open,        // always
    TotalScore,  // once the total score is above kLevel2Score
    Bought,      // once its store key is true, bought with credits
};

inline constexpr long long kLevel2Score = 5000;

struct LevelEntry {
    int level;
    LevelGate gate;
    const char* storeKey = "";  // Bought only
    long long price = 0;        // Bought only: credits
    int seconds = 0;            // the business time shown, before tools
    double factor = 1;          // the score factor shown (none when 1)
};

// What a touch on a level came to.
enum class LevelTouch {
    Play,            // start it
    NotYet,          // level 2 before its score: nothing happens
    ShortOfCredits,  // locked and too dear: the credit-pack picker, where the store is open
    Unlocked,        // bought just now; the next touch plays it
};

// How a level's button reads.
enum class LevelLabel { Play, ScoreLock, Unlock };

class LevelUnlocks {
public:
    explicit LevelUnlocks(std::shared_ptr<cloud::SyncRecords> records) : records_(std::move(records)) {}

    bool isOpen(const LevelEntry& entry) const;
    LevelLabel labelOf(const LevelEntry& entry) const;
    // Applies the touch to the records (an unlock takes the price from `point` and sets the
    // key); saving them is the caller's affair (saveSpending).
    LevelTouch touch(const LevelEntry& entry);

    long long credits() const;
    long long totalScore() const;
    const std::shared_ptr<cloud::SyncRecords>& records() const { return records_; }

private:
    std::shared_ptr<cloud::SyncRecords> records_;
};

// Pages of a fixed number of slots, numbered from 1.
struct LevelPages {
    std::span<const LevelEntry> levels;
    std::size_t slotsPerPage;

    int pageCount() const { return int((levels.size() + slotsPerPage - 1) / slotsPerPage); }
    // A saved page outside 1 to pageCount() (a damaged record) shows the first page.
    int validPage(long long page) const { return page >= 1 && page <= pageCount() ? int(page) : 1; }
    // The page after `page`, the first again after the last.
    int nextPage(int page) const { return validPage(page) % pageCount() + 1; }
    std::span<const LevelEntry> onPage(int page) const;
};

// "1.2", "1.25": a factor as a short decimal.
std::string shortDecimal(double value);

}  // namespace stallora::menus

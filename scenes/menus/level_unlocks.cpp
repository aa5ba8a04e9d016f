/*
 * Decides from the settings and store records whether a level is open, how its button reads and
 * what a touch does, and cuts the level list into pages. Only touch changes the records, and only
 * in memory.
 */
#include "scenes/menus/level_unlocks.h"

#include <cmath>
#include <cstdio>

#include "game/records.h"

namespace stallora::menus {

long long LevelUnlocks::credits() const { return game::recordInt(records_->settings, "point"); }

long long LevelUnlocks::totalScore() const { return game::recordInt(records_->settings, "totalScore"); }

bool LevelUnlocks::isOpen(const LevelEntry& entry) const {
    switch (entry.gate) {
        case LevelGate::Open: return true;
        case LevelGate::TotalScore: return totalScore() > kLevel2Score;
        case LevelGate::Bought: return game::recordBool(records_->store, entry.storeKey);
    }
    return false;
}

LevelLabel LevelUnlocks::labelOf(const LevelEntry& entry) const {
    if (isOpen(entry)) return LevelLabel::Play;
    return entry.gate == LevelGate::TotalScore ? LevelLabel::ScoreLock : LevelLabel::Unlock;
}

LevelTouch LevelUnlocks::touch(const LevelEntry& entry) {
    if (isOpen(entry)) return LevelTouch::Play;
    if (entry.gate != LevelGate::Bought) return LevelTouch::NotYet;
    // A price equal to the balance still buys: 2000 credits pay for level 3 and leave 0.
    if (entry.price > credits()) return LevelTouch::ShortOfCredits;
    records_->settings["point"] = credits() - entry.price;
    records_->store[entry.storeKey] = true;
    return LevelTouch::Unlocked;
}

std::span<const LevelEntry> LevelPages::onPage(int page) const {
    // Page 2 starts at index 3 and holds levels 4, 5 and 7; the minimum shortens a last page that
    // is not full.
    std::size_t first = std::size_t(validPage(page) - 1) * slotsPerPage;
    return levels.subspan(first, std::min(slotsPerPage, levels.size() - first));
}

std::string shortDecimal(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string s = text;
    while (!s.empty() && s.back() == '0') s.pop_back();
    // 1.2 prints as "1.20" and becomes "1.2"; 1 prints as "1.00", shrinks to "1." and loses the
    // point here.
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

}  // namespace stallora::menus

// The administration commands of stallora-cloud: discounts (add, list, remove) and a look at the
// leaderboard. They work on the database file directly, also while the service runs.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace stallora::server {

class Store;

// "2026-06-01" or "2026-06-01 12:00:00" (a "T" may stand for the blank) in the stored form;
// a date alone means the day's first second, or its last when endOfDay is set.
std::optional<std::string> parseDiscountTime(const std::string& text, bool endOfDay);

// words: the command and its arguments, e.g. {"discount", "add", "wok5", "20", START, END}.
// Prints results to out and refusals to err; returns the exit status.
int runAdmin(const std::vector<std::string>& words, Store& store,
             const std::string& leaderboardId, std::ostream& out, std::ostream& err);

// Why an administration command must not open `url`: an SQLite file that does not exist, or a
// PostgreSQL database without the service's tables (a mistyped --db); nothing when it may.
std::optional<std::string> missingDatabase(const std::string& url);

// The --help text of a command ({} for the whole program), or nothing when there is none.
std::optional<std::string> adminHelp(const std::vector<std::string>& words);

}  // namespace stallora::server

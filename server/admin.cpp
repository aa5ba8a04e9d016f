#include "server/admin.h"

#include <cstdio>
#include <iomanip>
#include <regex>

#include "server/store.h"

namespace stallora::server {

namespace {

constexpr const char* kProgramHelp = R"(Usage: stallora-cloud [--config FILE] [--db FILE] [--host HOST] [--port N]
       stallora-cloud COMMAND ... [--config FILE] [--db FILE]

Runs the local cloud service of Stallora (accounts, backups, leaderboard, discounts) until
interrupted, or runs one administration command on its database.

Options:
  --config FILE   configuration (default config/stallora.json); the service keys may also come
                  from STALLORA_ACCESS_KEY and STALLORA_SECRET_KEY
  --db FILE       database file (default: stallora/cloud.db in the user's data folder)
  --host HOST     address to listen on (default 127.0.0.1)
  --port N        port to listen on (default: the port of cloud.url, else 8787)
  --help          this text; COMMAND --help explains a command

Commands:
  discount add ID PERCENT START END   announce a discount on a shop item
  discount list                       list every discount
  discount remove ID                  withdraw the discount on an item
  leaderboard show [--limit N]        print the leaderboard in rank order
)";

constexpr const char* kDiscountHelp = R"(Usage: stallora-cloud discount add ID PERCENT START END
       stallora-cloud discount list
       stallora-cloud discount remove ID

Limited-time discounts on shop items, as the shop shows them.
Run "stallora-cloud discount add --help" and the like for each command.
)";

constexpr const char* kDiscountAddHelp = R"(Usage: stallora-cloud discount add ID PERCENT START END [--db FILE]

Announces a discount on the shop item ID (for example wok5 or rice_clam). PERCENT is the part of
the price that is charged: 20 sells the item for 20% of its price (80% off). START and END are
UTC dates, "2026-06-01" or "2026-06-01 18:00:00"; a date alone runs from the first second of
START to the last second of END. The shop sees a discount only while it runs. A new discount for
an item that already has one replaces it.
)";

constexpr const char* kDiscountListHelp = R"(Usage: stallora-cloud discount list [--db FILE]

Lists every discount, running or not: item id, percent charged, start and end (UTC).
)";

constexpr const char* kDiscountRemoveHelp = R"(Usage: stallora-cloud discount remove ID [--db FILE]

Withdraws the discount on the shop item ID.
)";

constexpr const char* kLeaderboardHelp = R"(Usage: stallora-cloud leaderboard show [--limit N] [--config FILE] [--db FILE]

Prints the game's leaderboard (the leaderboardId of the configuration) in rank order: position,
name and score, best first; at most N entries (default 100).
)";

bool validDate(int year, int month, int day) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1970 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    int days = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
    return day <= days;
}

std::string formatPercent(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// Players choose their names: control characters would drive the administrator's terminal.
std::string printable(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) c = '?';
    }
    return out;
}

int usage(std::ostream& err, const std::string& problem, const char* help) {
    err << "stallora-cloud: " << problem << "\n\n" << help;
    return 2;
}

int discountAdd(const std::vector<std::string>& w, Store& store, std::ostream& out,
                std::ostream& err) {
    if (w.size() != 6) return usage(err, "discount add takes ID PERCENT START END", kDiscountAddHelp);
    static const std::regex idPattern("^[a-z0-9_]{1,40}$");
    if (!std::regex_match(w[2], idPattern)) {
        return usage(err, "ID must be a shop item id such as wok5", kDiscountAddHelp);
    }
    static const std::regex percentPattern(R"(^[0-9]{1,2}(\.[0-9]{1,2})?$)");
    double percent = std::regex_match(w[3], percentPattern) ? std::stod(w[3]) : 0;
    if (percent <= 0 || percent >= 100) {
        return usage(err, "PERCENT must be a number above 0 and below 100", kDiscountAddHelp);
    }
    auto start = parseDiscountTime(w[4], false);
    auto end = parseDiscountTime(w[5], true);
    if (!start || !end) {
        return usage(err, "START and END must be dates such as 2026-06-01", kDiscountAddHelp);
    }
    if (*end < *start) return usage(err, "END lies before START", kDiscountAddHelp);
    bool isNew = store.putDiscount({w[2], percent, *start, *end});
    out << (isNew ? "added " : "replaced ") << w[2] << ' ' << formatPercent(percent) << "% "
        << *start << " .. " << *end << '\n';
    return 0;
}

int discountList(const std::vector<std::string>& w, Store& store, std::ostream& out,
                 std::ostream& err) {
    if (w.size() != 2) return usage(err, "discount list takes no arguments", kDiscountListHelp);
    auto all = store.discounts();
    if (all.empty()) out << "no discounts\n";
    for (const Discount& d : all) {
        out << std::left << std::setw(16) << d.id << ' ' << std::right << std::setw(6)
            << formatPercent(d.discount) << "%  " << d.startTime << "  " << d.endTime << '\n';
    }
    return 0;
}

int discountRemove(const std::vector<std::string>& w, Store& store, std::ostream& out,
                   std::ostream& err) {
    if (w.size() != 3) return usage(err, "discount remove takes ID", kDiscountRemoveHelp);
    if (!store.removeDiscount(w[2])) {
        err << "stallora-cloud: no discount for " << w[2] << '\n';
        return 1;
    }
    out << "removed " << w[2] << '\n';
    return 0;
}

int leaderboardShow(const std::vector<std::string>& w, Store& store,
                    const std::string& leaderboardId, std::ostream& out, std::ostream& err) {
    int limit = 100;
    if (w.size() == 4 && w[2] == "--limit") {
        static const std::regex digits("^[0-9]{1,6}$");
        if (!std::regex_match(w[3], digits) || std::stoi(w[3]) < 1) {
            return usage(err, "--limit takes a positive number", kLeaderboardHelp);
        }
        limit = std::stoi(w[3]);
    } else if (w.size() != 2) {
        return usage(err, "leaderboard show takes only --limit N", kLeaderboardHelp);
    }
    auto entries = store.leaderboard(leaderboardId, limit);
    if (entries.empty()) out << "the leaderboard is empty\n";
    for (const ScoreEntry& e : entries) {
        out << std::setw(4) << e.rank << ". " << printable(e.username) << " - " << e.value << '\n';
    }
    return 0;
}

}  // namespace

std::optional<std::string> parseDiscountTime(const std::string& text, bool endOfDay) {
    static const std::regex form(
        R"(^([0-9]{4})-([0-9]{2})-([0-9]{2})(?:[ T]([0-9]{2}):([0-9]{2}):([0-9]{2}))?$)");
    std::smatch m;
    if (!std::regex_match(text, m, form)) return std::nullopt;
    int year = std::stoi(m[1]), month = std::stoi(m[2]), day = std::stoi(m[3]);
    if (!validDate(year, month, day)) return std::nullopt;
    int hour = endOfDay ? 23 : 0, minute = endOfDay ? 59 : 0, second = endOfDay ? 59 : 0;
    if (m[4].matched) {
        hour = std::stoi(m[4]);
        minute = std::stoi(m[5]);
        second = std::stoi(m[6]);
        if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
    }
    char out[64];
    std::snprintf(out, sizeof out, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour,
                  minute, second);
    return std::string(out);
}

std::optional<std::string> adminHelp(const std::vector<std::string>& words) {
    if (words.empty()) return kProgramHelp;
    if (words[0] == "discount") {
        if (words.size() == 1) return kDiscountHelp;
        if (words[1] == "add") return kDiscountAddHelp;
        if (words[1] == "list") return kDiscountListHelp;
        if (words[1] == "remove") return kDiscountRemoveHelp;
        return kDiscountHelp;
    }
    if (words[0] == "leaderboard") return kLeaderboardHelp;
    return std::nullopt;
}

int runAdmin(const std::vector<std::string>& words, Store& store,
             const std::string& leaderboardId, std::ostream& out, std::ostream& err) {
    if (words.size() >= 2 && words[0] == "discount") {
        if (words[1] == "add") return discountAdd(words, store, out, err);
        if (words[1] == "list") return discountList(words, store, out, err);
        if (words[1] == "remove") return discountRemove(words, store, out, err);
        return usage(err, "unknown discount command " + words[1], kDiscountHelp);
    }
    if (words.size() >= 2 && words[0] == "leaderboard" && words[1] == "show") {
        return leaderboardShow(words, store, leaderboardId, out, err);
    }
    if (!words.empty() && words[0] == "discount") return usage(err, "which discount command?", kDiscountHelp);
    if (!words.empty() && words[0] == "leaderboard") return usage(err, "which leaderboard command?", kLeaderboardHelp);
    return usage(err, "unknown command " + (words.empty() ? std::string() : words[0]), kProgramHelp);
}

}  // namespace stallora::server

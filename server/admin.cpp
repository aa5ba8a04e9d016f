/*
 * Runs one administration command on the service's database and reports how it went. runAdmin()
 * picks a command function by the first one or two words; that function checks its arguments,
 * calls the Store and prints results to out and refusals to err. Writes go through awaitWrite(),
 * whose result tells the function whether anything changed, so the message can say so. The exit
 * status is 0 when the command ran, even if there was nothing to change, 1 when a well-formed
 * command could not be carried out, and 2 for wrong usage. missingDatabase() is the check to make
 * before a database is opened for a command.
 */
#include "server/admin.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iomanip>
#include <sstream>

#include "server/form.h"
#include "server/profile_fields.h"
#include "server/secrets.h"
#include "server/sql.h"
#include "server/store.h"

namespace stallora::server {

namespace {

// Printed in two cases: adminHelp() returns it for an empty word list, and runAdmin() puts it
// after the refusal of an unknown command. As a raw string it keeps its line breaks and quotes
// just as they are typed here.
constexpr const char* kProgramHelp = R"(Usage: stallora-cloud [--config FILE] [--service-config FILE] [--db DATABASE] [--host HOST]
                      [--port N] [--web DIR] [--metrics [HOST:]PORT] [--facebook-stand-in]
       stallora-cloud COMMAND ... [--config FILE] [--service-config FILE] [--db DATABASE]

Runs the local cloud service of Stallora (accounts, backups, leaderboard, discounts) until
interrupted, or runs one administration command on its database.

Options:
  --config FILE   configuration (default /etc/stallora-cloud/stallora-cloud.json, the installed
                  service's, else the source tree's config/stallora.json); the service keys may
                  also come from STALLORA_ACCESS_KEY and STALLORA_SECRET_KEY
  --service-config FILE
                  the service's own secrets, over --config: what no player may see, such as
                  facebook.tokenKey (default: beside the source tree's config/stallora.json, its
                  config/stallora-cloud.json); keep every file with a key 0640 or tighter
  --db DATABASE   an SQLite file (FILE or sqlite:FILE; default: the configuration's
                  server.database, else stallora/cloud.db in the user's data folder), or a
                  PostgreSQL database shared by replicas:
                  postgresql://USER@HOST:PORT/NAME (the password from PGPASSFILE, ~/.pgpass or
                  PGPASSWORD, so that it is on no command line; never printed)
  --host HOST     address or name to listen on (default 127.0.0.1; localhost is 127.0.0.1)
  --port N        port to listen on (default: the port of cloud.url, else 8787)
  --web DIR       also serve the browser build (scripts/build-web.sh makes build-web/site) at /,
                  on the same origin as the game's calls; listen on 0.0.0.0 to reach it from a phone
  --metrics [HOST:]PORT
                  also serve /metrics (Prometheus' text format) on a listener of its own, on
                  127.0.0.1 unless HOST says otherwise; keep it off the public network
  --facebook-stand-in
                  development only: also issue the game's Facebook stand-in its signed access
                  tokens (POST /facebook-stand-in/token), as Facebook would
  --version       the program's version
  --help          this text; COMMAND --help explains a command

Commands:
  discount add ID PERCENT START END   announce a discount on a shop item
  discount list                       list every discount
  discount remove ID                  withdraw the discount on an item
  backup FILE                         a consistent copy of a live SQLite database into FILE
  leaderboard show [--limit N]        print the leaderboard in rank order, with user ids
  leaderboard remove USER             take an account's scores off the leaderboard
  accounts ban USER                   refuse an account's calls and take it off the leaderboard
  sessions revoke USER                end every session of an account (every replica within 1 s)
  (USER: a user id, the e-mail address or Facebook name an account signs in with, or the
   acct:... tag the request log names it by)
)";

constexpr const char* kBackupHelp = R"(Usage: stallora-cloud backup FILE [--db DATABASE]

Copies the SQLite database into the new file FILE (made readable by its owner only), also while
the service runs and writes: the copy is the database as it stood at one moment, every write
acknowledged before then included. Restore by stopping the service and putting the copy in the
database's place (remove the old file's -wal and -shm files with it).
A PostgreSQL database is backed up with PostgreSQL's own tool:
  pg_dump --format=custom --file=FILE 'postgresql://USER@HOST:PORT/NAME'
and restored with pg_restore --clean --dbname=... FILE.
)";

// The text for the group as a whole: adminHelp() returns it when the second word is missing or
// unknown, and runAdmin() prints it after its refusals in the same two cases. The add, list and
// remove texts below follow the usage errors of their own command functions.
constexpr const char* kDiscountHelp = R"(Usage: stallora-cloud discount add ID PERCENT START END
       stallora-cloud discount list
       stallora-cloud discount remove ID

Limited-time discounts on shop items, as the shop shows them.
Run "stallora-cloud discount add --help" and the like for each command.
)";

constexpr const char* kDiscountAddHelp = R"(Usage: stallora-cloud discount add ID PERCENT START END [--db DATABASE]

Announces a discount on the shop item ID (for example wok5 or rice_clam). PERCENT is the part of
the price that is charged: 20 sells the item for 20% of its price (80% off). START and END are
UTC dates, "2026-06-01" or "2026-06-01 18:00:00"; a date alone runs from the first second of
START to the last second of END. The shop sees a discount only while it runs. A new discount for
an item that already has one replaces it.
)";

constexpr const char* kDiscountListHelp = R"(Usage: stallora-cloud discount list [--db DATABASE]

Lists every discount, running or not: item id, percent charged, start and end (UTC).
)";

constexpr const char* kDiscountRemoveHelp = R"(Usage: stallora-cloud discount remove ID [--db DATABASE]

Withdraws the discount on the shop item ID.
)";

// Doubles as the group's text: adminHelp() returns it for every leaderboard request except remove,
// and runAdmin() prints it when the second word is missing or unknown.
constexpr const char* kLeaderboardHelp = R"(Usage: stallora-cloud leaderboard show [--limit N] [--config FILE] [--db DATABASE]

Prints the game's leaderboard (the leaderboardId of the configuration) in rank order: position,
name, score and the account's user id, best first; at most N entries (default 100).
)";

constexpr const char* kLeaderboardRemoveHelp = R"(Usage: stallora-cloud leaderboard remove USER [--db DATABASE]

Takes the scores of the account USER (a user id, or the e-mail address or Facebook name it signs
in with) off every leaderboard. The account may submit again; "accounts ban" stops it for good.
)";

constexpr const char* kAccountsHelp = R"(Usage: stallora-cloud accounts ban USER [--db DATABASE]

Bans the account USER (a user id, or the e-mail address or Facebook name it signs in with): its
sessions end, its scores leave every leaderboard, and its logins, sign-ins and calls are refused
from then on ("fail: this account is banned"). Its data stay in the database.
)";

constexpr const char* kSessionsHelp = R"(Usage: stallora-cloud sessions revoke USER [--db DATABASE]

Ends every session of the account USER (a user id, or the e-mail address or Facebook name it
signs in with): its tokens are refused by every replica within a second. The account itself
stays; the game logs in again with its user id at its next start.
)";

// "20", "45.5" or "12.25": one or two digits, optionally a point and one or two more.
std::optional<double> parsePercent(const std::string& text) {
    // Without a point, find() gives npos and substr(0, npos) is the whole text, so "20" takes the
    // same first step as "12.25", whose whole part is "12".
    auto point = text.find('.');
    auto whole = parseDigits(std::string_view(text).substr(0, point), 2);
    if (!whole) return std::nullopt;
    if (point == std::string::npos) return *whole;
    std::string_view fraction = std::string_view(text).substr(point + 1);
    auto part = parseDigits(fraction, 2);
    if (!part) return std::nullopt;
    // The number of digits picks the divisor, since parseDigits() drops leading zeros: "12.5"
    // gives 12 + 5/10 = 12.5, while "12.05" gives 12 + 5/100 = 12.05.
    return *whole + *part / (fraction.size() == 1 ? 10.0 : 100.0);
}

bool validDate(int year, int month, int day) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be checked before it is used as an index: kDays[month - 1] below would read
    // outside the table for month 0 or 13.
    if (year < 1970 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    // Gregorian rule: 2024 and 2000 are leap years, 2026 and 2100 are not, so 2100-02-29 is
    // refused.
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    int days = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
    return day <= days;
}

// A stream drops trailing zeros and keeps six significant digits by default, so 20.0 prints as
// "20" and 12.25 in full; std::to_string would print "20.000000".
std::string formatPercent(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// Players choose their names: control characters would drive the administrator's terminal.
std::string printable(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        // The cast matters where char is signed: the bytes of a non-ASCII UTF-8 name would be
        // negative there, compare below 0x20 and turn into question marks. Each control byte is
        // replaced by one '?', so the length stays the same.
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) c = '?';
    }
    return out;
}

// The shop's goods are the profile's "store_" flags without their prefix.
constexpr std::string_view kStorePrefix = "store_";

// The views point into the text of kProfileFlags and copy nothing. A new "store_" flag there
// becomes an item that discountAdd() accepts, with no change here. substr(0, n) on a field shorter
// than the prefix just gives the whole field, so the comparison fails without throwing.
std::vector<std::string_view> shopItems() {
    std::vector<std::string_view> items;
    for (std::string_view field : kProfileFlags)
        if (field.substr(0, kStorePrefix.size()) == kStorePrefix) items.push_back(field.substr(kStorePrefix.size()));
    return items;
}

std::string shopItemList() {
    std::string list;
    for (std::string_view id : shopItems()) list += (list.empty() ? "" : " ") + std::string(id);
    return list;
}

// Returns the status instead of exiting, so a caller can refuse with a single return statement.
// Status 2 stands for a wrongly written command; the commands return 1 themselves when the command
// was well formed but could not be done.
int usage(std::ostream& err, const std::string& problem, const char* help) {
    err << "stallora-cloud: " << problem << "\n\n" << help;
    return 2;
}

int discountAdd(const std::vector<std::string>& w, Store& store, std::ostream& out,
                std::ostream& err) {
    // The command's own two words count too: w[2] is ID, w[3] PERCENT, w[4] START and w[5] END,
    // hence six. All checks come before the write, so a refused command leaves the store
    // untouched.
    if (w.size() != 6) return usage(err, "discount add takes ID PERCENT START END", kDiscountAddHelp);
    if (auto items = shopItems(); std::find(items.begin(), items.end(), w[2]) == items.end()) {
        return usage(err, "the shop sells no item " + printable(w[2]) + " (its items: " + shopItemList() + ")",
                     kDiscountAddHelp);
    }
    // Text that does not parse becomes 0 and fails the same range test as a real 0. "100" also
    // ends up here as 0, because parsePercent() takes at most two digits before the point.
    double percent = parsePercent(w[3]).value_or(0);
    if (percent <= 0 || percent >= 100) {
        return usage(err, "PERCENT must be a number above 0 and below 100", kDiscountAddHelp);
    }
    auto start = parseDiscountTime(w[4], false);
    // The flag fills in a missing time: with 2026-06-01 as both START and END the discount runs
    // from 00:00:00 to 23:59:59 of that day.
    auto end = parseDiscountTime(w[5], true);
    if (!start || !end) {
        return usage(err, "START and END must be dates such as 2026-06-01", kDiscountAddHelp);
    }
    // These are strings, but comparing them compares the times: parseDiscountTime() writes every
    // field zero-padded at a fixed width, largest unit first. Equal times pass, which leaves a
    // discount of a single second.
    if (*end < *start) return usage(err, "END lies before START", kDiscountAddHelp);
    Discount discount{w[2], percent, *start, *end};
    // The store reports the end of the write through done, and awaitWrite() hands that result back
    // here, so the line below is printed after the write. The same pattern carries the other
    // writing commands.
    bool isNew = awaitWrite([&](auto done) { store.putDiscount(discount, done); });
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
        // setw() holds for the next item only, but left and right stay set on the stream, so each
        // row sets both again: ids line up on the left, percentages on the right.
        out << std::left << std::setw(16) << d.id << ' ' << std::right << std::setw(6)
            << formatPercent(d.discount) << "%  " << d.startTime << "  " << d.endTime << '\n';
    }
    return 0;
}

int discountRemove(const std::vector<std::string>& w, Store& store, std::ostream& out,
                   std::ostream& err) {
    if (w.size() != 3) return usage(err, "discount remove takes ID", kDiscountRemoveHelp);
    // The id is not checked against shopItems() here; the store's answer decides, and false means
    // there was no discount to withdraw. That counts as a failure with status 1, unlike the
    // account commands, which return 0 when there is nothing to change.
    if (!awaitWrite([&](auto done) { store.removeDiscount(w[2], done); })) {
        err << "stallora-cloud: no discount for " << w[2] << '\n';
        return 1;
    }
    out << "removed " << w[2] << '\n';
    return 0;
}

// The account an operator names, or a refusal on err.
std::optional<std::string> namedAccount(Store& store, const std::string& name, std::ostream& err) {
    // Log tags have a lookup of their own; every other name goes to findAccount(). The commands go
    // on with the user id returned here and print it, so the operator sees which account an e-mail
    // address or a Facebook name led to. The typed name goes through printable() before it is
    // echoed.
    auto userId = isAccountLogTag(name) ? store.findAccountByLogTag(name) : store.findAccount(name);
    if (!userId) err << "stallora-cloud: no account " << printable(name) << " (a user id, or an e-mail address or Facebook name)\n";
    return userId;
}

int leaderboardRemove(const std::vector<std::string>& w, Store& store, std::ostream& out, std::ostream& err) {
    if (w.size() != 3) return usage(err, "leaderboard remove takes USER", kLeaderboardRemoveHelp);
    auto userId = namedAccount(store, w[2], err);
    if (!userId) return 1;
    // An account without scores is no error: had only picks the wording and the status stays 0, so
    // running the command twice does no harm. An unknown account has already returned 1 above.
    bool had = awaitWrite([&](auto done) { store.removeScores(*userId, done); });
    out << (had ? "removed the scores of " : "no scores on the board for ") << *userId << '\n';
    return 0;
}

int accountsBan(const std::vector<std::string>& w, Store& store, std::ostream& out, std::ostream& err) {
    if (w.size() != 3) return usage(err, "accounts ban takes USER", kAccountsHelp);
    auto userId = namedAccount(store, w[2], err);
    if (!userId) return 1;
    // False means the account was banned before. The outcome the operator asked for holds either
    // way, so both cases return 0.
    bool banned = awaitWrite([&](auto done) { store.banAccount(*userId, done); });
    out << (banned ? "banned " : "already banned: ") << *userId << '\n';
    return 0;
}

int sessionsRevoke(const std::vector<std::string>& w, Store& store, std::ostream& out, std::ostream& err) {
    if (w.size() != 3) return usage(err, "sessions revoke takes USER", kSessionsHelp);
    auto userId = namedAccount(store, w[2], err);
    if (!userId) return 1;
    // As with the other account commands, false changes only the message: the account exists but
    // had no session to end.
    bool had = awaitWrite([&](auto done) { store.revokeSessions(*userId, done); });
    out << (had ? "revoked the sessions of " : "no sessions to revoke for ") << *userId << '\n';
    return 0;
}

int leaderboardShow(const std::vector<std::string>& w, Store& store,
                    const std::string& leaderboardId, std::ostream& out, std::ostream& err) {
    int limit = 100;
    // Two forms are accepted: two words, or exactly four with --limit third. "leaderboard show
    // --limit" without a number has three words and falls through to the refusal below.
    if (w.size() == 4 && w[2] == "--limit") {
        // Six digits at most keep the limit to 999999, well within an int; 0 is refused by the
        // test that follows.
        auto n = parseDigits(w[3], 6);
        if (!n || *n < 1) return usage(err, "--limit takes a positive number", kLeaderboardHelp);
        limit = *n;
    } else if (w.size() != 2) {
        return usage(err, "leaderboard show takes only --limit N", kLeaderboardHelp);
    }
    auto entries = store.leaderboard(leaderboardId, limit);
    if (entries.empty()) out << "the leaderboard is empty\n";
    for (const ScoreEntry& e : entries) {
        // The width applies to the rank alone, so ranks up to 9999 line up. The name is chosen by
        // a player and therefore goes through printable(); the user id is printed beside it
        // because the leaderboard remove and accounts ban commands accept it.
        out << std::setw(4) << e.rank << ". " << printable(e.username) << " - " << e.value << "  [" << e.userId << "]\n";
    }
    return 0;
}

int backup(const std::vector<std::string>& w, Store& store, std::ostream& out, std::ostream& err) {
    // This command is a single word, so FILE is w[1] and the count is two, where the grouped
    // commands have their first argument in w[2].
    if (w.size() != 2) return usage(err, "backup takes FILE", kBackupHelp);
    // sqliteFileOf() yields a file only for an SQLite database. For PostgreSQL nothing is copied;
    // the operator gets the pg_dump command with FILE and the database already filled in, and
    // status 1.
    if (!sqliteFileOf(store.describe())) {
        err << "stallora-cloud: backup copies an SQLite database; back up PostgreSQL with\n"
            << "  pg_dump --format=custom --file=" << w[1] << " '" << store.describe() << "'\n";
        return 1;
    }
    // An exception from the copy becomes a one-line message and status 1. The other command
    // functions catch nothing, so what the store throws there passes on to the caller of
    // runAdmin().
    try {
        store.backupTo(w[1]);
    } catch (const std::exception& e) {
        err << "stallora-cloud: no backup: " << e.what() << '\n';
        return 1;
    }
    out << "backed up " << store.describe() << " to " << w[1] << '\n';
    return 0;
}

}  // namespace

std::optional<std::string> parseDiscountTime(const std::string& text, bool endOfDay) {
    // "YYYY-MM-DD", optionally followed by " HH:MM:SS" or "THH:MM:SS".
    if (text.size() != 10 && text.size() != 19) return std::nullopt;
    // Reads one fixed-width number. The length test above has to come first: it guarantees that
    // each position used for the 10-character form exists, and the time fields are read only once
    // the text is known to have 19.
    auto field = [&](std::size_t at, std::size_t length) {
        return parseDigits(std::string_view(text).substr(at, length), length);
    };
    // In "2026-06-01" the year is at 0 to 3, the month at 5 to 6 and the day at 8 to 9, which
    // leaves positions 4 and 7 for the dashes.
    auto year = field(0, 4), month = field(5, 2), day = field(8, 2);
    if (!year || !month || !day || text[4] != '-' || text[7] != '-') return std::nullopt;
    if (!validDate(*year, *month, *day)) return std::nullopt;
    // Defaults for a date alone: "2026-06-01" becomes 2026-06-01 23:59:59 with endOfDay and
    // 2026-06-01 00:00:00 without. A time in the text overwrites all three, so endOfDay then has
    // no effect.
    int hour = endOfDay ? 23 : 0, minute = endOfDay ? 59 : 0, second = endOfDay ? 59 : 0;
    if (text.size() == 19) {
        auto h = field(11, 2), m = field(14, 2), s = field(17, 2);
        if ((text[10] != ' ' && text[10] != 'T') || text[13] != ':' || text[16] != ':') return std::nullopt;
        // The latest time is 23:59:59; a leap second written as :60 is refused, and so is
        // 24:00:00.
        if (!h || !m || !s || *h > 23 || *m > 59 || *s > 59) return std::nullopt;
        hour = *h;
        minute = *m;
        second = *s;
    }
    char out[64];
    // The "T" form ends up with a blank here, so both spellings give the same 19 characters.
    // discountAdd() relies on that single form when it compares START and END as text.
    std::snprintf(out, sizeof out, "%04d-%02d-%02d %02d:%02d:%02d", *year, *month, *day, hour,
                  minute, second);
    return std::string(out);
}

std::optional<std::string> adminHelp(const std::vector<std::string>& words) {
    // The words[0] tests below need at least one word, so the empty list is dealt with first.
    if (words.empty()) return kProgramHelp;
    if (words[0] == "discount") {
        if (words.size() == 1) return kDiscountHelp;
        if (words[1] == "add") return kDiscountAddHelp;
        if (words[1] == "list") return kDiscountListHelp;
        if (words[1] == "remove") return kDiscountRemoveHelp;
        return kDiscountHelp;
    }
    // An unknown second word still gets a help text; nothing is returned only when the first word
    // is no known command.
    if (words[0] == "leaderboard") return words.size() >= 2 && words[1] == "remove" ? kLeaderboardRemoveHelp : kLeaderboardHelp;
    if (words[0] == "accounts") return kAccountsHelp;
    if (words[0] == "sessions") return kSessionsHelp;
    if (words[0] == "backup") return kBackupHelp;
    return std::nullopt;
}

std::optional<std::string> missingDatabase(const std::string& url) {
    // For SQLite the existence of the file is the whole test, and nothing is opened. For any other
    // database the tables have to be asked for, which takes a connection.
    if (auto file = sqliteFileOf(url)) {
        if (std::filesystem::exists(*file)) return std::nullopt;
        return "no database " + *file + " (check --db; the service makes its database when it first starts)";
    }
    auto db = openBackend(url)->connect();
    // A schema version above 0 is taken as the sign that the service has made its tables.
    if (db->schemaVersion() > 0) return std::nullopt;
    return "the database " + openBackend(url)->describe() +
           " holds no stallora tables (check --db; the service makes them when it first starts)";
}

int runAdmin(const std::vector<std::string>& words, Store& store,
             const std::string& leaderboardId, std::ostream& out, std::ostream& err) {
    // Full matches are tried first and the group refusals come last, so those see only what no
    // command took. backup needs no second word to be recognised: its function counts the words
    // itself and can then answer with its own help.
    if (!words.empty() && words[0] == "backup") return backup(words, store, out, err);
    if (words.size() >= 2 && words[0] == "discount") {
        if (words[1] == "add") return discountAdd(words, store, out, err);
        if (words[1] == "list") return discountList(words, store, out, err);
        if (words[1] == "remove") return discountRemove(words, store, out, err);
        // Every discount command with a second word returns inside this block, so the "which
        // discount command?" refusal further down is left with the bare word. The other groups
        // have no such block, and their refusals cover an unknown second word as well.
        return usage(err, "unknown discount command " + words[1], kDiscountHelp);
    }
    if (words.size() >= 2 && words[0] == "leaderboard" && words[1] == "show") {
        return leaderboardShow(words, store, leaderboardId, out, err);
    }
    if (words.size() >= 2 && words[0] == "leaderboard" && words[1] == "remove") return leaderboardRemove(words, store, out, err);
    if (words.size() >= 2 && words[0] == "accounts" && words[1] == "ban") return accountsBan(words, store, out, err);
    if (words.size() >= 2 && words[0] == "sessions" && words[1] == "revoke") return sessionsRevoke(words, store, out, err);
    if (!words.empty() && words[0] == "accounts") return usage(err, "which accounts command? (ban)", kAccountsHelp);
    if (!words.empty() && words[0] == "sessions") return usage(err, "which sessions command? (revoke)", kSessionsHelp);
    if (!words.empty() && words[0] == "discount") return usage(err, "which discount command?", kDiscountHelp);
    if (!words.empty() && words[0] == "leaderboard") return usage(err, "which leaderboard command?", kLeaderboardHelp);
    // An empty word list also ends here, so words[0] must not be read without the test.
    return usage(err, "unknown command " + (words.empty() ? std::string() : words[0]), kProgramHelp);
}

}  // namespace stallora::server

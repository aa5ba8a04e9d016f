// Everything the cloud service keeps: accounts and their profiles, login sessions, the
// leaderboard, the discounts and the throttle counters, in SQLite or PostgreSQL (sql.h). Reads
// run at once on a connection of their own (they never wait for the writer); writes go through
// the one writer's group commit (group_commit.h) and report after their commit, each whole or
// not at all. Safe to use from any thread.
//
// Every write names the rows it touches by a key (an account's, a throttle count's, a discount's),
// and a write of an account touches the account's own row before any other: with the writer's
// key order (group_commit.h), replicas' batches on one PostgreSQL database never deadlock.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "server/group_commit.h"
#include "server/throttle.h"

namespace stallora::server {

class SqlBackend;

struct Credentials {
    std::string userId;
    std::optional<std::string> passwordHash;
    bool banned = false;
};

struct NewAccount {
    std::string userId;
    std::optional<std::string> email;         // unset: an account without a login name
    std::optional<std::string> passwordHash;
    std::string username;
    std::string fbusername;
};

// Fields left unset keep what the profile held.
struct ProfileUpdate {
    std::optional<std::int64_t> totalScore;
    std::optional<std::int64_t> points;
    std::optional<std::int64_t> highScore;
    std::optional<std::string> fbusername;
    std::optional<std::string> username;
    std::vector<std::pair<std::string, int>> flags;
};

// Field name and text value, in the order the profile answer lists them. The names are the
// store's own constants.
using Profile = std::vector<std::pair<std::string_view, std::string>>;

struct ScoreEntry {
    std::int64_t rank = 0;
    std::string username;
    std::int64_t value = 0;
    std::string userId;  // for the operator; never in the game's answer
};

struct Discount {
    std::string id;
    double discount = 0;
    std::string startTime;  // "YYYY-MM-DD HH:MM:SS", UTC
    std::string endTime;
};

// How a write ended: the error it threw (null when it landed) and its result.
template <typename T>
using WriteDone = std::function<void(std::exception_ptr, T)>;

class Store {
public:
    // The database at `url` (sql.h's openBackend), migrated to the current schema.
    explicit Store(const std::string& url);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    std::string describe() const;
    // A cheap read of the database: false when it does not answer (the readiness check).
    bool answersReads();
    // A consistent copy of a live SQLite database into a new file (VACUUM INTO), readable by
    // its owner only; throws when the file exists or the database is PostgreSQL's.
    void backupTo(const std::string& file);

    // Between the two calls, this thread's reads of an SQLite database share one read
    // transaction, begun by the first of them: the database's locks are taken once for all.
    // They see the database as it stood then, so the caller vouches that nothing they must see
    // happened after the first began (the HTTP server's request batches: every request of a
    // batch had arrived before it). Elsewhere, and on PostgreSQL, each read stands alone.
    void beginSharedReads();
    void endSharedReads();

    // Reads.
    std::optional<Credentials> findByEmail(const std::string& email);
    bool accountExists(const std::string& userId);
    // Nothing when there is no such account.
    std::optional<bool> accountBanned(const std::string& userId);
    // The account an operator names: its user id, else its login name (e-mail or Facebook name).
    std::optional<std::string> findAccount(const std::string& userIdOrName);
    // The account the request log names by `tag` (accountLogTag): every user id is looked at,
    // so it is for the administration commands only.
    std::optional<std::string> findAccountByLogTag(const std::string& tag);
    std::optional<std::string> sessionUser(const std::string& tokenHash, std::int64_t nowMs);
    std::optional<Profile> profile(const std::string& userId);
    // Best first; equal scores in the order they were reached.
    std::vector<ScoreEntry> leaderboard(const std::string& leaderboardId, int limit);
    // Grows with every score that lands on the board (0 before the first).
    std::int64_t leaderboardVersion(const std::string& leaderboardId);
    // Every discount, or (given a time in the stored form) those running at that time.
    std::vector<Discount> discounts(const std::optional<std::string>& runningAt = std::nullopt);
    std::optional<ThrottleCount> throttleCount(ThrottleScope scope, const std::string& key);

    // Writes, reported after their commit.
    // False when the e-mail address is already taken (nothing is written then).
    void createAccount(const NewAccount& account, std::int64_t nowMs, WriteDone<bool> done);
    // Also drops the sessions that have run out, and the account's oldest beyond the newest
    // kSessionsPerAccount.
    static constexpr int kSessionsPerAccount = 5;
    void createSession(const std::string& tokenHash, const std::string& userId,
                       std::int64_t expiresMs, std::int64_t nowMs, WriteDone<bool> done);
    // False when there is no such account.
    void updateProfile(const std::string& userId, const ProfileUpdate& update, std::int64_t nowMs,
                       WriteDone<bool> done);
    // Stores the credits and marks the bonus granted; false when it already was.
    void grantBonus(const std::string& userId, std::int64_t points, std::int64_t nowMs,
                    WriteDone<bool> done);
    // Keeps each account's best score on a leaderboard under the name last submitted, and makes
    // that name the profile's display name.
    void submitScore(const std::string& leaderboardId, const std::string& userId,
                     const std::string& username, std::int64_t value, std::int64_t nowMs,
                     WriteDone<bool> done);
    // Ends every session of the account; false when it had none. Every replica refuses the
    // tokens within kSessionRecheckMs.
    void revokeSessions(const std::string& userId, WriteDone<bool> done);
    // Takes the account's scores off every leaderboard; false when it had none.
    void removeScores(const std::string& userId, WriteDone<bool> done);
    // Marks the account banned, ends its sessions and takes its scores off the boards; false
    // when it already was.
    void banAccount(const std::string& userId, WriteDone<bool> done);
    // How long a replica trusts what it has seen of a session before it asks the database again.
    static constexpr std::int64_t kSessionRecheckMs = 1'000;
    // One more attempt in the key's window (a new window when the last one has ended).
    void countAttempt(ThrottleScope scope, const std::string& key, std::int64_t windowMs,
                      std::int64_t nowMs, WriteDone<bool> done);
    // One more attempt, taken only while the key's window has room for it, in one write: however
    // many requests (on however many replicas) ask at once, no more than the limit are let
    // through. Reports nothing when the attempt was taken, else how long the key must wait.
    void takeAttempt(ThrottleScope scope, const std::string& key, const ThrottleRule& rule, std::int64_t nowMs,
                     WriteDone<std::optional<std::int64_t>> done);
    // Gives back one attempt taken (a success that is not to count against the key).
    void returnAttempt(ThrottleScope scope, const std::string& key, WriteDone<bool> done);
    void clearAttempts(ThrottleScope scope, const std::string& key, WriteDone<bool> done);
    // True when the discount is new, false when it replaced one for the same item.
    void putDiscount(const Discount& discount, WriteDone<bool> done);
    void removeDiscount(const std::string& id, WriteDone<bool> done);

    GroupCommit::Stats writerStats() const { return writer_->stats(); }
    // Reads and writes that failed in the database so far (refusals are not errors).
    std::uint64_t databaseErrors() const { return databaseErrors_; }

private:
    class Lease;
    template <typename F>
    auto read(F&& work);
    // `key` names the rows the write touches (group_commit.h); `atEnd` runs once a batch.
    void write(std::string key, std::function<bool(SqlConnection&)> work, WriteDone<bool> done,
               SqlStatement atEnd = {});
    // Now and then, a write that removes what has run out.
    void tidyUp(std::int64_t nowMs);
    // Counts older than the longest window seen are tidied away.
    void noteWindow(std::int64_t windowMs);
    static constexpr std::int64_t kTidyEveryMs = 60'000;
    static constexpr std::int64_t kForgetCountsAfterMs = 24 * 60 * 60'000;
    std::unique_ptr<SqlConnection> acquire();
    void release(std::unique_ptr<SqlConnection> db);
    struct SharedReads;
    static SharedReads& sharedReads();  // this thread's

    std::unique_ptr<SqlBackend> backend_;
    std::mutex poolMutex_;
    std::vector<std::unique_ptr<SqlConnection>> pool_;
    std::unique_ptr<GroupCommit> writer_;
    SqlConnection::Dialect writerDialect_ = SqlConnection::Dialect::Sqlite;
    struct KnownSession {
        std::string userId;
        std::int64_t expiresMs = 0;
        std::int64_t checkedMs = 0;  // when the database last said it stands
    };
    void forgetSessionsOf(const std::string& userId);
    static constexpr std::size_t kKnownSessions = 100'000;
    std::mutex sessionMutex_;
    std::unordered_map<std::string, KnownSession> sessions_;  // by token hash
    std::atomic<std::int64_t> nextTidyMs_{0};
    std::atomic<std::uint64_t> databaseErrors_{0};
    std::atomic<std::int64_t> longestWindowMs_{0};  // of the throttles counted so far
};

// Waits for a write, for callers that may block (the administration commands, tests):
// awaitWrite([&](auto done) { store.removeDiscount("wok5", done); }). Rethrows its error.
template <typename Start>
bool awaitWrite(Start&& start) {
    std::promise<bool> result;
    start([&result](std::exception_ptr error, bool value) {
        if (error) {
            result.set_exception(error);
        } else {
            result.set_value(value);
        }
    });
    return result.get_future().get();
}

}  // namespace stallora::server

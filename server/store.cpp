#include "server/store.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "server/form.h"
#include "server/profile_fields.h"
#include "server/schema.h"
#include "server/secrets.h"
#include "server/sql.h"

namespace stallora::server {

namespace {

SqlValue optionalText(const std::optional<std::string>& v) { return v ? SqlValue(*v) : kSqlNull; }
SqlValue optionalNumber(const std::optional<std::int64_t>& v) { return v ? SqlValue(*v) : kSqlNull; }

// The flags of an update as two masks: which bits it sends, and which of them are set.
std::pair<std::int64_t, std::int64_t> flagMasks(const ProfileUpdate& update) {
    std::int64_t sent = 0, set = 0;
    for (const auto& [name, value] : update.flags) {
        for (std::size_t i = 0; i < kProfileFlags.size(); ++i) {
            if (kProfileFlags[i] != name) continue;
            sent |= std::int64_t{1} << i;
            if (value) set |= std::int64_t{1} << i;
        }
    }
    return {sent, set};
}

}  // namespace

// Borrows a reading connection for one call and hands it back; one that failed is dropped, so a
// connection the database server closed is never used twice.
class Store::Lease {
public:
    // `fresh`: a new connection, never one from the pool.
    explicit Lease(Store& store, bool fresh = false)
        : store_(store), db_(fresh ? store.backend_->connect() : store.acquire()) {}
    ~Lease() {
        if (std::uncaught_exceptions() == exceptions_) store_.release(std::move(db_));
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    SqlConnection& operator*() { return *db_; }

private:
    Store& store_;
    std::unique_ptr<SqlConnection> db_;
    int exceptions_ = std::uncaught_exceptions();
};

Store::Store(const std::string& url) : backend_(openBackend(url)) {
    auto db = backend_->connect();
    migrate(*db);
    writerDialect_ = db->dialect();
    release(std::move(db));
    writer_ = std::make_unique<GroupCommit>([this] { return backend_->connect(); });
}

Store::~Store() {
    writer_.reset();  // every queued write lands first
}

std::string Store::describe() const { return backend_->describe(); }

std::unique_ptr<SqlConnection> Store::acquire() {
    {
        std::lock_guard lock(poolMutex_);
        if (!pool_.empty()) {
            auto db = std::move(pool_.back());
            pool_.pop_back();
            return db;
        }
    }
    return backend_->connect();
}

void Store::release(std::unique_ptr<SqlConnection> db) {
    if (!db) return;
    std::lock_guard lock(poolMutex_);
    pool_.push_back(std::move(db));
}

struct Store::SharedReads {
    Store* store = nullptr;  // whose reads this thread shares now
    std::unique_ptr<SqlConnection> db;
    bool begun = false;
};

Store::SharedReads& Store::sharedReads() {
    thread_local SharedReads shared;
    return shared;
}

void Store::beginSharedReads() {
    if (writerDialect_ != SqlConnection::Dialect::Sqlite) return;  // each read is one round trip there
    sharedReads().store = this;
}

void Store::endSharedReads() {
    SharedReads& shared = sharedReads();
    if (shared.store != this) return;
    shared.store = nullptr;
    if (shared.begun) {
        shared.begun = false;
        try {
            shared.db->commit();
        } catch (...) {
            shared.db.reset();  // a connection in doubt is not used again
        }
    }
    release(std::move(shared.db));
}

template <typename F>
auto Store::read(F&& work) {
    SharedReads& shared = sharedReads();
    if (shared.store != this) {
        // A pooled connection the database server dropped (it restarted) fails its next read:
        // that read runs once more, on a connection made for it.
        for (bool fresh = false;; fresh = true) {
            try {
                Lease lease(*this, fresh);
                return work(*lease);
            } catch (const SqlError& e) {
                if (!fresh && e.kind() == SqlError::Kind::Lost) continue;
                ++databaseErrors_;
                throw;
            }
        }
    }
    try {
        if (!shared.db) shared.db = acquire();
        if (!shared.begun) {
            shared.db->script("BEGIN");
            shared.begun = true;
        }
        return work(*shared.db);
    } catch (...) {
        // Closing the connection ends its transaction; the batch's next read begins another.
        shared.db.reset();
        shared.begun = false;
        ++databaseErrors_;
        throw;
    }
}

void Store::write(std::string key, std::function<bool(SqlConnection&)> work, WriteDone<bool> done,
                  SqlStatement atEnd) {
    auto result = std::make_shared<bool>(false);
    writer_->submit({[work = std::move(work), result](SqlConnection& db) { *result = work(db); },
                     [this, done = std::move(done), result](std::exception_ptr error) {
                         if (error) ++databaseErrors_;
                         if (done) done(error, error ? false : *result);
                     },
                     std::move(key), std::move(atEnd)});
}

std::optional<Credentials> Store::findByEmail(const std::string& email) {
    return read([&](SqlConnection& db) -> std::optional<Credentials> {
        SqlRows rows = db.query("SELECT user_id, password_hash, banned FROM accounts WHERE login_key = $1",
                                {loginKey(email)});
        if (rows.empty()) return std::nullopt;
        Credentials found{rows.text(0, 0), std::nullopt, rows.integer(0, 2) != 0};
        if (!rows.isNull(0, 1)) found.passwordHash = rows.text(0, 1);
        return found;
    });
}

bool Store::accountExists(const std::string& userId) { return accountBanned(userId).has_value(); }

std::optional<bool> Store::accountBanned(const std::string& userId) {
    return read([&](SqlConnection& db) -> std::optional<bool> {
        SqlRows rows = db.query("SELECT banned FROM accounts WHERE user_id = $1", {userId});
        if (rows.empty()) return std::nullopt;
        return rows.integer(0, 0) != 0;
    });
}

std::optional<std::string> Store::findAccount(const std::string& userIdOrName) {
    if (accountExists(userIdOrName)) return userIdOrName;
    if (auto named = findByEmail(userIdOrName)) return named->userId;
    return std::nullopt;
}

std::optional<std::string> Store::sessionUser(const std::string& tokenHash, std::int64_t nowMs) {
    // A session ends by expiring, or when an operator (on any replica) revokes it or bans its
    // account: what this replica has seen of it holds for a second, then the database is asked
    // again, so a revocation reaches every replica within that.
    {
        std::lock_guard lock(sessionMutex_);
        auto known = sessions_.find(tokenHash);
        if (known != sessions_.end()) {
            if (nowMs < known->second.expiresMs && nowMs - known->second.checkedMs < kSessionRecheckMs &&
                nowMs >= known->second.checkedMs) {
                return known->second.userId;
            }
            sessions_.erase(known);
        }
    }
    auto found = read([&](SqlConnection& db) -> std::optional<KnownSession> {
        SqlRows rows = db.query("SELECT user_id, expires_ms FROM sessions WHERE token_hash = $1 AND expires_ms > $2",
                                {tokenHash, nowMs});
        if (rows.empty()) return std::nullopt;
        return KnownSession{rows.text(0, 0), rows.integer(0, 1), nowMs};
    });
    if (!found) return std::nullopt;
    std::lock_guard lock(sessionMutex_);
    if (sessions_.size() >= kKnownSessions) sessions_.clear();  // bounded; the busy ones return soon
    sessions_.emplace(tokenHash, *found);
    return found->userId;
}

std::optional<Profile> Store::profile(const std::string& userId) {
    return read([&](SqlConnection& db) -> std::optional<Profile> {
        SqlRows rows = db.query(
            "SELECT username, fbusername, COALESCE(email, ''), total_score, points, high_score, "
            "bonus_10000, flags FROM accounts WHERE user_id = $1",
            {userId});
        if (rows.empty()) return std::nullopt;
        Profile profile;
        profile.reserve(8 + kProfileFlags.size());
        profile = {
            {"userId", userId},
            {"username", rows.text(0, 0)},
            {"fbusername", rows.text(0, 1)},
            {"email", rows.text(0, 2)},
            {"totalScore", std::to_string(rows.integer(0, 3))},
            {"points", std::to_string(rows.integer(0, 4))},
            {"highScore", std::to_string(rows.integer(0, 5))},
            {"bonus_10000", std::to_string(rows.integer(0, 6))},
        };
        std::int64_t flags = rows.integer(0, 7);
        // Every flag is listed; one never sent reads "0".
        for (std::size_t i = 0; i < kProfileFlags.size(); ++i) {
            bool set = (flags >> i) & 1;
            profile.emplace_back(kProfileFlags[i], set ? "1" : "0");
        }
        return profile;
    });
}

std::vector<ScoreEntry> Store::leaderboard(const std::string& leaderboardId, int limit) {
    return read([&](SqlConnection& db) {
        SqlRows rows = db.query(
            "SELECT username, value, user_id FROM scores WHERE leaderboard_id = $1 "
            "ORDER BY value DESC, submitted_ms, user_id LIMIT $2",
            {leaderboardId, static_cast<std::int64_t>(limit)});
        std::vector<ScoreEntry> entries;
        entries.reserve(rows.size());
        for (std::size_t r = 0; r < rows.size(); ++r) {
            entries.push_back({static_cast<std::int64_t>(r) + 1, rows.text(r, 0), rows.integer(r, 1), rows.text(r, 2)});
        }
        return entries;
    });
}

std::int64_t Store::leaderboardVersion(const std::string& leaderboardId) {
    return read([&](SqlConnection& db) -> std::int64_t {
        SqlRows rows = db.query("SELECT version FROM leaderboard_versions WHERE leaderboard_id = $1",
                                {leaderboardId});
        return rows.empty() ? 0 : rows.integer(0, 0);
    });
}

std::vector<Discount> Store::discounts(const std::optional<std::string>& runningAt) {
    return read([&](SqlConnection& db) {
        SqlRows rows = db.query(
            "SELECT id, discount, start_time, end_time FROM discounts "
            "WHERE CAST($1 AS TEXT) IS NULL "
            "OR (start_time <= CAST($1 AS TEXT) AND CAST($1 AS TEXT) <= end_time) "
            "ORDER BY start_time, id",
            {optionalText(runningAt)});
        std::vector<Discount> found;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            found.push_back({rows.text(r, 0), rows.real(r, 1), rows.text(r, 2), rows.text(r, 3)});
        }
        return found;
    });
}

std::optional<ThrottleCount> Store::throttleCount(ThrottleScope scope, const std::string& key) {
    return read([&](SqlConnection& db) -> std::optional<ThrottleCount> {
        SqlRows rows = db.query(
            "SELECT window_start_ms, count FROM throttles WHERE scope = $1 AND key = $2",
            {std::string(scopeName(scope)), key});
        if (rows.empty()) return std::nullopt;
        return ThrottleCount{rows.integer(0, 0), rows.integer(0, 1)};
    });
}

void Store::createAccount(const NewAccount& account, std::int64_t nowMs, WriteDone<bool> done) {
    // Keyed by the address, the one row two registrations can both reach for.
    write(
        account.email ? "email:" + loginKey(*account.email) : "account:" + account.userId,
        [account, nowMs](SqlConnection& db) {
            // A taken address (or user id) is a refusal, not a failure. Left to the constraint
            // itself rather than caught as an error: PostgreSQL would abort the whole batch's
            // transaction on the error, and a registration racing this one on another replica
            // waits for that one's commit and then finds the address taken.
            db.query("INSERT INTO accounts (user_id, email, login_key, password_hash, username, fbusername, "
                     "created_ms, updated_ms) VALUES ($1, $2, $7, $3, $4, $5, $6, $6) "
                     "ON CONFLICT DO NOTHING",
                     {account.userId, optionalText(account.email),
                      optionalText(account.passwordHash), account.username, account.fbusername,
                      nowMs, account.email ? SqlValue(loginKey(*account.email)) : kSqlNull});
            return db.changes() == 1;
        },
        std::move(done));
}

void Store::createSession(const std::string& tokenHash, const std::string& userId,
                          std::int64_t expiresMs, std::int64_t nowMs, WriteDone<bool> done) {
    tidyUp(nowMs);
    write(
        "account:" + userId,
        [=](SqlConnection& db) {
            db.query("INSERT INTO sessions (token_hash, user_id, expires_ms) VALUES ($1, $2, $3)",
                     {tokenHash, userId, expiresMs});
            // Logins without end fill no disk: only the account's newest few stay.
            db.query("DELETE FROM sessions WHERE user_id = $1 AND token_hash NOT IN (SELECT token_hash FROM sessions "
                     "WHERE user_id = $1 ORDER BY expires_ms DESC, token_hash LIMIT $2)",
                     {userId, std::int64_t{kSessionsPerAccount}});
            return true;
        },
        std::move(done));
}

void Store::updateProfile(const std::string& userId, const ProfileUpdate& update,
                          std::int64_t nowMs, WriteDone<bool> done) {
    // Plain names, not a structured binding: clang 14 (the fuzz build's) cannot capture one.
    const auto masks = flagMasks(update);
    const std::int64_t sent = masks.first, set = masks.second;
    write(
        "account:" + userId,
        [=](SqlConnection& db) {
            // COALESCE keeps a column whose new value was not sent (bound as NULL); the flags
            // sent replace their bits, the others keep theirs.
            db.query(
                "UPDATE accounts SET total_score = COALESCE($2, total_score), "
                "points = COALESCE($3, points), high_score = COALESCE($4, high_score), "
                "fbusername = COALESCE($5, fbusername), username = COALESCE($6, username), "
                "flags = (flags & ~CAST($7 AS BIGINT)) | CAST($8 AS BIGINT), updated_ms = $9 "
                "WHERE user_id = $1",
                {userId, optionalNumber(update.totalScore), optionalNumber(update.points),
                 optionalNumber(update.highScore), optionalText(update.fbusername),
                 optionalText(update.username), sent, set, nowMs});
            return db.changes() == 1;
        },
        std::move(done));
}

void Store::grantBonus(const std::string& userId, std::int64_t points, std::int64_t nowMs,
                       WriteDone<bool> done) {
    write(
        "account:" + userId,
        [=](SqlConnection& db) {
            // The condition on the flag makes the grant happen once, also when two replicas
            // take two requests at the same moment: the second sees the first's commit.
            db.query("UPDATE accounts SET points = $2, bonus_10000 = 1, updated_ms = $3 "
                     "WHERE user_id = $1 AND bonus_10000 = 0",
                     {userId, points, nowMs});
            return db.changes() == 1;
        },
        std::move(done));
}

void Store::forgetSessionsOf(const std::string& userId) {
    std::lock_guard lock(sessionMutex_);
    std::erase_if(sessions_, [&](const auto& entry) { return entry.second.userId == userId; });
}

void Store::revokeSessions(const std::string& userId, WriteDone<bool> done) {
    write(
        "account:" + userId,
        [=](SqlConnection& db) {
            db.query("DELETE FROM sessions WHERE user_id = $1", {userId});
            return db.changes() > 0;
        },
        [this, userId, done = std::move(done)](std::exception_ptr error, bool had) {
            forgetSessionsOf(userId);
            done(error, had);
        });
}

namespace {

// Every board the account's scores leave gets a new version, so every replica rebuilds it.
constexpr const char* kBumpBoardsOf =
    "INSERT INTO leaderboard_versions (leaderboard_id, version) "
    "SELECT DISTINCT leaderboard_id, 1 FROM scores WHERE user_id = $1 "
    "ON CONFLICT (leaderboard_id) DO UPDATE SET version = leaderboard_versions.version + 1";

}  // namespace

void Store::removeScores(const std::string& userId, WriteDone<bool> done) {
    write(
        "account:" + userId,
        [=](SqlConnection& db) {
            db.query(kBumpBoardsOf, {userId});
            db.query("DELETE FROM scores WHERE user_id = $1", {userId});
            return db.changes() > 0;
        },
        std::move(done));
}

void Store::banAccount(const std::string& userId, WriteDone<bool> done) {
    write(
        "account:" + userId,
        [=](SqlConnection& db) {
            db.query("UPDATE accounts SET banned = 1 WHERE user_id = $1 AND banned = 0", {userId});
            const bool newlyBanned = db.changes() == 1;
            db.query("DELETE FROM sessions WHERE user_id = $1", {userId});
            db.query(kBumpBoardsOf, {userId});
            db.query("DELETE FROM scores WHERE user_id = $1", {userId});
            return newlyBanned;
        },
        [this, userId, done = std::move(done)](std::exception_ptr error, bool banned) {
            forgetSessionsOf(userId);
            done(error, banned);
        });
}

void Store::submitScore(const std::string& leaderboardId, const std::string& userId,
                        const std::string& username, std::int64_t value, std::int64_t nowMs,
                        WriteDone<bool> done) {
    write(
        "account:" + userId,
        [=](SqlConnection& db) {
            // The account's row first, as in every write of an account, so that two batches
            // never hold its two rows the other way round.
            db.query("UPDATE accounts SET username = $2, updated_ms = $3 WHERE user_id = $1",
                     {userId, username, nowMs});
            // A lower score than the one held only renames the entry; a higher one also resets
            // the time it was reached, which orders equal scores.
            db.query(
                "INSERT INTO scores (leaderboard_id, user_id, username, value, submitted_ms) "
                "VALUES ($1, $2, $3, $4, $5) ON CONFLICT (leaderboard_id, user_id) DO UPDATE SET "
                "username = excluded.username, "
                "submitted_ms = CASE WHEN excluded.value > scores.value THEN excluded.submitted_ms "
                "ELSE scores.submitted_ms END, "
                "value = CASE WHEN excluded.value > scores.value THEN excluded.value "
                "ELSE scores.value END",
                {leaderboardId, userId, username, value, nowMs});
            return true;
        },
        std::move(done),
        // Every score of every replica moves this one row: it is locked only from the end of a
        // batch to its commit.
        {"INSERT INTO leaderboard_versions (leaderboard_id, version) VALUES ($1, 1) "
         "ON CONFLICT (leaderboard_id) DO UPDATE SET version = leaderboard_versions.version + 1",
         {leaderboardId}});
}

void Store::countAttempt(ThrottleScope scope, const std::string& key, std::int64_t windowMs,
                         std::int64_t nowMs, WriteDone<bool> done) {
    std::string name = scopeName(scope);
    noteWindow(windowMs);
    tidyUp(nowMs);
    write(
        "throttle:" + name + ":" + key,
        [=](SqlConnection& db) {
            // A window that has ended starts again with this attempt.
            db.query("INSERT INTO throttles (scope, key, window_start_ms, count) VALUES ($1, $2, $3, 1) "
                     "ON CONFLICT (scope, key) DO UPDATE SET "
                     "count = CASE WHEN throttles.window_start_ms <= $4 THEN 1 ELSE throttles.count + 1 END, "
                     "window_start_ms = CASE WHEN throttles.window_start_ms <= $4 "
                     "THEN excluded.window_start_ms ELSE throttles.window_start_ms END",
                     {name, key, nowMs, nowMs - windowMs});
            return true;
        },
        std::move(done));
}

void Store::takeAttempt(ThrottleScope scope, const std::string& key, const ThrottleRule& rule, std::int64_t nowMs,
                        WriteDone<std::optional<std::int64_t>> done) {
    std::string name = scopeName(scope);
    noteWindow(rule.windowMs);
    tidyUp(nowMs);
    auto wait = std::make_shared<std::optional<std::int64_t>>();
    const std::int64_t limit = rule.limit, windowMs = rule.windowMs;
    write(
        "throttle:" + name + ":" + key,
        [=](SqlConnection& db) {
            // The count stops one above the limit: that one is the refusal, and a refused key
            // stays refused until its window ends. One statement takes the row's lock, counts and
            // says what it counted, so the count is this attempt's own.
            SqlRows rows = db.query("INSERT INTO throttles (scope, key, window_start_ms, count) VALUES ($1, $2, $3, 1) "
                                    "ON CONFLICT (scope, key) DO UPDATE SET "
                                    "count = CASE WHEN throttles.window_start_ms <= $4 THEN 1 "
                                    "WHEN throttles.count > $5 THEN throttles.count ELSE throttles.count + 1 END, "
                                    "window_start_ms = CASE WHEN throttles.window_start_ms <= $4 "
                                    "THEN excluded.window_start_ms ELSE throttles.window_start_ms END "
                                    "RETURNING window_start_ms, count",
                                    {name, key, nowMs, nowMs - windowMs, limit});
            *wait = std::nullopt;
            if (!rows.empty() && rows.integer(0, 1) > limit) *wait = rows.integer(0, 0) + windowMs - nowMs;
            return true;
        },
        [wait, done = std::move(done)](std::exception_ptr error, bool) { done(error, *wait); });
}

void Store::returnAttempt(ThrottleScope scope, const std::string& key, WriteDone<bool> done) {
    std::string name = scopeName(scope);
    write(
        "throttle:" + name + ":" + key,
        [=](SqlConnection& db) {
            db.query("UPDATE throttles SET count = count - 1 WHERE scope = $1 AND key = $2 AND count > 0", {name, key});
            return db.changes() > 0;
        },
        std::move(done));
}

void Store::clearAttempts(ThrottleScope scope, const std::string& key, WriteDone<bool> done) {
    std::string name = scopeName(scope);
    write(
        "throttle:" + name + ":" + key,
        [=](SqlConnection& db) {
            db.query("DELETE FROM throttles WHERE scope = $1 AND key = $2", {name, key});
            return db.changes() > 0;
        },
        std::move(done));
}

void Store::noteWindow(std::int64_t windowMs) {
    for (std::int64_t longest = longestWindowMs_.load();
         windowMs > longest && !longestWindowMs_.compare_exchange_weak(longest, windowMs);) {
    }
}

void Store::tidyUp(std::int64_t nowMs) {
    std::int64_t due = nextTidyMs_.load();
    if (nowMs < due || !nextTidyMs_.compare_exchange_strong(due, nowMs + kTidyEveryMs)) return;
    // Ended sessions, and counts whose window started longer ago than any throttle's window
    // (a day at least); nobody reads them any more. Last in its batch, so its locks come after every
    // other write's. PostgreSQL skips the rows another replica is tidying away at that moment.
    std::int64_t forgetAfter = std::max(kForgetCountsAfterMs, longestWindowMs_.load());
    bool postgres = writerDialect_ == SqlConnection::Dialect::Postgres;
    const char* skipLocked = postgres ? " FOR UPDATE SKIP LOCKED" : "";
    std::string sessions = std::string("DELETE FROM sessions WHERE token_hash IN (SELECT token_hash FROM sessions "
                                       "WHERE expires_ms <= $1") + skipLocked + ")";
    std::string throttles = std::string("DELETE FROM throttles WHERE (scope, key) IN (SELECT scope, key FROM throttles "
                                        "WHERE window_start_ms <= $1") + skipLocked + ")";
    write(
        "~tidy",
        [=](SqlConnection& db) {
            db.query(sessions, {nowMs});
            db.query(throttles, {nowMs - forgetAfter});
            return true;
        },
        {});
}

void Store::putDiscount(const Discount& discount, WriteDone<bool> done) {
    write(
        "discount:" + discount.id,
        [discount](SqlConnection& db) {
            db.query("DELETE FROM discounts WHERE id = $1", {discount.id});
            bool isNew = db.changes() == 0;
            db.query("INSERT INTO discounts (id, discount, start_time, end_time) VALUES ($1, $2, $3, $4)",
                     {discount.id, discount.discount, discount.startTime, discount.endTime});
            return isNew;
        },
        std::move(done));
}

void Store::removeDiscount(const std::string& id, WriteDone<bool> done) {
    write(
        "discount:" + id,
        [id](SqlConnection& db) {
            db.query("DELETE FROM discounts WHERE id = $1", {id});
            return db.changes() == 1;
        },
        std::move(done));
}

bool Store::answersReads() {
    try {
        return read([](SqlConnection& db) {
            db.query("SELECT 1 FROM accounts LIMIT 1");
            return true;
        });
    } catch (const std::exception&) {
        return false;
    }
}

void Store::backupTo(const std::string& file) {
    if (writerDialect_ != SqlConnection::Dialect::Sqlite) {
        throw std::runtime_error("backup copies an SQLite database; back up PostgreSQL with pg_dump");
    }
    if (std::filesystem::exists(file)) throw std::runtime_error(file + " exists already; name a new file");
    // Made empty and private first, so the copy is never readable by others, not even briefly.
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error("cannot make " + file + ": " + std::strerror(errno));
    ::close(fd);
    try {
        Lease lease(*this);
        // One read transaction: the copy is the database as it stood at one moment.
        (*lease).query("VACUUM INTO $1", {file});
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
        throw;
    }
}

std::optional<std::string> Store::findAccountByLogTag(const std::string& tag) {
    return read([&](SqlConnection& db) -> std::optional<std::string> {
        SqlRows rows = db.query("SELECT user_id FROM accounts");
        for (std::size_t r = 0; r < rows.size(); ++r) {
            std::string userId = rows.text(r, 0);
            if (accountLogTag(userId) == tag) return userId;
        }
        return std::nullopt;
    });
}

}  // namespace stallora::server

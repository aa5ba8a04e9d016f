#include "server/store.h"

#include <set>

#include "server/database.h"
#include "server/profile_fields.h"
#include "server/schema.h"

namespace stallora::server {

using Kind = Transaction::Kind;

// Borrows a connection from the pool for one call and hands it back, whatever happens.
class Store::Lease {
public:
    explicit Lease(Store& store) : store_(store), db_(store.acquire()) {}
    ~Lease() { store_.release(std::move(db_)); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    Database& operator*() { return *db_; }

private:
    Store& store_;
    std::unique_ptr<Database> db_;
};

Store::Store(std::string path) : path_(std::move(path)) {
    auto db = std::make_unique<Database>(path_);
    migrate(*db);
    release(std::move(db));
}

Store::~Store() = default;

std::unique_ptr<Database> Store::acquire() {
    {
        std::lock_guard lock(poolMutex_);
        if (!pool_.empty()) {
            auto db = std::move(pool_.back());
            pool_.pop_back();
            return db;
        }
    }
    return std::make_unique<Database>(path_);
}

void Store::release(std::unique_ptr<Database> db) {
    if (!db) return;
    std::lock_guard lock(poolMutex_);
    pool_.push_back(std::move(db));
}

template <typename F>
auto Store::read(F&& work) {
    Lease lease(*this);
    Transaction tx(*lease, Kind::Read);
    auto result = work(*lease);
    tx.commit();
    return result;
}

template <typename F>
auto Store::write(F&& work) {
    Lease lease(*this);
    // Writers of this process queue here, in turn, instead of in SQLite's sleeping busy handler.
    std::lock_guard writer(writeMutex_);
    Transaction tx(*lease, Kind::Write);
    auto result = work(*lease);
    tx.commit();
    return result;
}

std::optional<Credentials> Store::findByEmail(const std::string& email) {
    return read([&](Database& db) -> std::optional<Credentials> {
        Statement& st =
            db.statement("SELECT user_id, password_hash FROM accounts WHERE email = ?1");
        st.bind(1, email);
        if (!st.step()) return std::nullopt;
        Credentials found{st.columnText(0), std::nullopt};
        if (!st.columnIsNull(1)) found.passwordHash = st.columnText(1);
        return found;
    });
}

bool Store::createAccount(const NewAccount& account, std::int64_t nowMs) {
    return write([&](Database& db) {
        Statement& st = db.statement(
            "INSERT INTO accounts (user_id, email, password_hash, username, fbusername, "
            "created_ms, updated_ms) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?6)");
        st.bind(1, account.userId);
        account.email ? st.bind(2, *account.email) : st.bindNull(2);
        account.passwordHash ? st.bind(3, *account.passwordHash) : st.bindNull(3);
        st.bind(4, account.username).bind(5, account.fbusername).bind(6, nowMs);
        try {
            st.run();
        } catch (const DatabaseError& e) {
            if (e.isConstraint()) return false;  // the statement alone is undone
            throw;
        }
        return true;
    });
}

bool Store::accountExists(const std::string& userId) {
    return read([&](Database& db) {
        return db.statement("SELECT 1 FROM accounts WHERE user_id = ?1").bind(1, userId).step();
    });
}

void Store::createSession(const std::string& tokenHash, const std::string& userId,
                          std::int64_t expiresMs, std::int64_t nowMs) {
    write([&](Database& db) {
        db.statement("DELETE FROM sessions WHERE expires_ms <= ?1").bind(1, nowMs).run();
        db.statement("INSERT INTO sessions (token_hash, user_id, expires_ms) VALUES (?1, ?2, ?3)")
            .bind(1, tokenHash)
            .bind(2, userId)
            .bind(3, expiresMs)
            .run();
        return true;
    });
}

std::optional<std::string> Store::sessionUser(const std::string& tokenHash, std::int64_t nowMs) {
    return read([&](Database& db) -> std::optional<std::string> {
        Statement& st = db.statement(
            "SELECT user_id FROM sessions WHERE token_hash = ?1 AND expires_ms > ?2");
        st.bind(1, tokenHash).bind(2, nowMs);
        if (!st.step()) return std::nullopt;
        return st.columnText(0);
    });
}

std::optional<Profile> Store::profile(const std::string& userId) {
    return read([&](Database& db) -> std::optional<Profile> {
        Statement& st = db.statement(
            "SELECT username, fbusername, COALESCE(email, ''), total_score, points, high_score, "
            "bonus_10000 FROM accounts WHERE user_id = ?1");
        st.bind(1, userId);
        if (!st.step()) return std::nullopt;
        Profile profile = {
            {"userId", userId},
            {"username", st.columnText(0)},
            {"fbusername", st.columnText(1)},
            {"email", st.columnText(2)},
            {"totalScore", std::to_string(st.columnInt(3))},
            {"points", std::to_string(st.columnInt(4))},
            {"highScore", std::to_string(st.columnInt(5))},
            {"bonus_10000", std::to_string(st.columnInt(6))},
        };
        std::set<std::string> owned;
        Statement& flags =
            db.statement("SELECT name FROM profile_flags WHERE user_id = ?1 AND value = 1");
        flags.bind(1, userId);
        while (flags.step()) owned.insert(flags.columnText(0));
        // Every flag is listed; one never sent reads "0".
        for (std::string_view name : kProfileFlags) {
            std::string key(name);
            bool set = owned.count(key) > 0;
            profile.emplace_back(std::move(key), std::string(set ? "1" : "0"));
        }
        return profile;
    });
}

bool Store::updateProfile(const std::string& userId, const ProfileUpdate& update,
                          std::int64_t nowMs) {
    return write([&](Database& db) {
        // COALESCE keeps a column whose new value was not sent (bound as NULL).
        Statement& st = db.statement(
            "UPDATE accounts SET total_score = COALESCE(?2, total_score), "
            "points = COALESCE(?3, points), high_score = COALESCE(?4, high_score), "
            "fbusername = COALESCE(?5, fbusername), username = COALESCE(?6, username), "
            "updated_ms = ?7 WHERE user_id = ?1");
        st.bind(1, userId);
        update.totalScore ? st.bind(2, *update.totalScore) : st.bindNull(2);
        update.points ? st.bind(3, *update.points) : st.bindNull(3);
        update.highScore ? st.bind(4, *update.highScore) : st.bindNull(4);
        update.fbusername ? st.bind(5, *update.fbusername) : st.bindNull(5);
        update.username ? st.bind(6, *update.username) : st.bindNull(6);
        st.bind(7, nowMs);
        st.run();
        if (db.changes() == 0) return false;
        for (const auto& [name, value] : update.flags) {
            db.statement(
                  "INSERT INTO profile_flags (user_id, name, value) VALUES (?1, ?2, ?3) "
                  "ON CONFLICT (user_id, name) DO UPDATE SET value = excluded.value")
                .bind(1, userId)
                .bind(2, name)
                .bind(3, static_cast<std::int64_t>(value))
                .run();
        }
        return true;
    });
}

bool Store::grantBonus(const std::string& userId, std::int64_t points, std::int64_t nowMs) {
    return write([&](Database& db) {
        db.statement(
              "UPDATE accounts SET points = ?2, bonus_10000 = 1, updated_ms = ?3 "
              "WHERE user_id = ?1 AND bonus_10000 = 0")
            .bind(1, userId)
            .bind(2, points)
            .bind(3, nowMs)
            .run();
        return db.changes() == 1;
    });
}

void Store::submitScore(const std::string& leaderboardId, const std::string& userId,
                        const std::string& username, std::int64_t value, std::int64_t nowMs) {
    write([&](Database& db) {
        // A lower score than the one held only renames the entry; a higher one also resets the
        // time it was reached, which orders equal scores.
        db.statement(
              "INSERT INTO scores (leaderboard_id, user_id, username, value, submitted_ms) "
              "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (leaderboard_id, user_id) DO UPDATE SET "
              "username = excluded.username, "
              "submitted_ms = CASE WHEN excluded.value > value THEN excluded.submitted_ms "
              "ELSE submitted_ms END, "
              "value = MAX(value, excluded.value)")
            .bind(1, leaderboardId)
            .bind(2, userId)
            .bind(3, username)
            .bind(4, value)
            .bind(5, nowMs)
            .run();
        db.statement("UPDATE accounts SET username = ?2, updated_ms = ?3 WHERE user_id = ?1")
            .bind(1, userId)
            .bind(2, username)
            .bind(3, nowMs)
            .run();
        return true;
    });
}

std::vector<ScoreEntry> Store::leaderboard(const std::string& leaderboardId, int limit) {
    return read([&](Database& db) {
        Statement& st = db.statement(
            "SELECT username, value FROM scores WHERE leaderboard_id = ?1 "
            "ORDER BY value DESC, submitted_ms, user_id LIMIT ?2");
        st.bind(1, leaderboardId).bind(2, static_cast<std::int64_t>(limit));
        std::vector<ScoreEntry> entries;
        while (st.step()) {
            entries.push_back({static_cast<std::int64_t>(entries.size()) + 1, st.columnText(0),
                               st.columnInt(1)});
        }
        return entries;
    });
}

bool Store::putDiscount(const Discount& discount) {
    return write([&](Database& db) {
        db.statement("DELETE FROM discounts WHERE id = ?1").bind(1, discount.id).run();
        bool isNew = db.changes() == 0;
        db.statement(
              "INSERT INTO discounts (id, discount, start_time, end_time) VALUES (?1, ?2, ?3, ?4)")
            .bind(1, discount.id)
            .bind(2, discount.discount)
            .bind(3, discount.startTime)
            .bind(4, discount.endTime)
            .run();
        return isNew;
    });
}

bool Store::removeDiscount(const std::string& id) {
    return write([&](Database& db) {
        db.statement("DELETE FROM discounts WHERE id = ?1").bind(1, id).run();
        return db.changes() == 1;
    });
}

std::vector<Discount> Store::discounts(const std::optional<std::string>& runningAt) {
    return read([&](Database& db) {
        Statement& st = db.statement(
            "SELECT id, discount, start_time, end_time FROM discounts "
            "WHERE ?1 IS NULL OR (start_time <= ?1 AND ?1 <= end_time) ORDER BY start_time, id");
        runningAt ? st.bind(1, *runningAt) : st.bindNull(1);
        std::vector<Discount> found;
        while (st.step()) {
            found.push_back(
                {st.columnText(0), st.columnDouble(1), st.columnText(2), st.columnText(3)});
        }
        return found;
    });
}

}  // namespace stallora::server

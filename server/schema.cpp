#include "server/schema.h"

#include <array>
#include <string>

#include "server/database.h"

namespace stallora::server {

namespace {

// Never edit a shipped step: add a new one.
constexpr std::array<const char*, 1> kMigrations = {
    R"sql(
CREATE TABLE accounts (
    user_id       TEXT PRIMARY KEY,
    email         TEXT UNIQUE,            -- login name of an e-mail or Facebook registration
    password_hash TEXT,                   -- argon2id; NULL for a registration without password
    username      TEXT NOT NULL DEFAULT '',
    fbusername    TEXT NOT NULL DEFAULT '',
    total_score   INTEGER NOT NULL DEFAULT 0,
    points        INTEGER NOT NULL DEFAULT 0,
    high_score    INTEGER NOT NULL DEFAULT 0,
    bonus_10000   INTEGER NOT NULL DEFAULT 0,
    created_ms    INTEGER NOT NULL,
    updated_ms    INTEGER NOT NULL
);
CREATE TABLE profile_flags (
    user_id TEXT NOT NULL REFERENCES accounts(user_id) ON DELETE CASCADE,
    name    TEXT NOT NULL,
    value   INTEGER NOT NULL CHECK (value IN (0, 1)),
    PRIMARY KEY (user_id, name)
) WITHOUT ROWID;
CREATE TABLE sessions (
    token_hash TEXT PRIMARY KEY,          -- only a hash of the token is kept
    user_id    TEXT NOT NULL REFERENCES accounts(user_id) ON DELETE CASCADE,
    expires_ms INTEGER NOT NULL
);
CREATE INDEX sessions_by_expiry ON sessions(expires_ms);
CREATE TABLE scores (
    leaderboard_id TEXT NOT NULL,
    user_id        TEXT NOT NULL REFERENCES accounts(user_id) ON DELETE CASCADE,
    username       TEXT NOT NULL,
    value          INTEGER NOT NULL,
    submitted_ms   INTEGER NOT NULL,
    PRIMARY KEY (leaderboard_id, user_id)
);
CREATE INDEX scores_by_rank ON scores(leaderboard_id, value DESC, submitted_ms, user_id);
CREATE TABLE discounts (
    id         TEXT PRIMARY KEY,
    discount   REAL NOT NULL,
    start_time TEXT NOT NULL,
    end_time   TEXT NOT NULL
);
)sql",
};

}  // namespace

int schemaVersion(Database& db) {
    Statement& st = db.statement("PRAGMA user_version");
    int version = st.step() ? static_cast<int>(st.columnInt(0)) : 0;
    st.reset();
    return version;
}

void migrate(Database& db) {
    Transaction tx(db, Transaction::Kind::Write);
    int version = schemaVersion(db);
    if (version > static_cast<int>(kMigrations.size())) {
        throw DatabaseError("database schema " + std::to_string(version) +
                                " is newer than this program knows",
                            0);
    }
    for (int step = version; step < static_cast<int>(kMigrations.size()); ++step) {
        db.exec(kMigrations[step]);
    }
    // PRAGMA takes no bound parameters; the number is our own.
    db.exec("PRAGMA user_version = " + std::to_string(kMigrations.size()));
    tx.commit();
}

}  // namespace stallora::server

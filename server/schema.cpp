#include "server/schema.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "server/profile_fields.h"
#include "server/sql.h"

namespace stallora::server {

namespace {

// Each step is one text for both dialects; the few words they spell differently stand as
// placeholders: $INTEGER (a 64-bit integer column), $REAL (a double) and $WITHOUT_ROWID (a table
// that SQLite keeps by its primary key alone).
std::string inDialect(std::string text, SqlConnection::Dialect dialect) {
    const bool sqlite = dialect == SqlConnection::Dialect::Sqlite;
    const std::pair<std::string_view, std::string_view> words[] = {
        {"$INTEGER", sqlite ? "INTEGER" : "BIGINT"},
        {"$REAL", sqlite ? "REAL" : "DOUBLE PRECISION"},
        {" $WITHOUT_ROWID", sqlite ? " WITHOUT ROWID" : ""},
    };
    for (const auto& [placeholder, word] : words) {
        for (std::size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + word.size())) {
            text.replace(at, placeholder.size(), word);
        }
    }
    return text;
}

// The purchase and level flags move from one row each into one number per account: a backup
// becomes one UPDATE instead of 38 statements. Bit i is kProfileFlags[i]; that list only ever
// grows at its end.
std::string flagBitsOf(const char* row) {
    std::string sql = "CASE " + std::string(row) + ".name";
    for (std::size_t i = 0; i < kProfileFlags.size(); ++i) {
        sql += " WHEN '" + std::string(kProfileFlags[i]) + "' THEN " + std::to_string(1LL << i);
    }
    return sql + " ELSE 0 END";
}

// loginKey() of every account's e-mail column into login_key, the same in both dialects: spaces
// trimmed, then ASCII letters in lower case one by one (LOWER would fold other letters too on
// PostgreSQL, and one nested expression is too deep for SQLite's parser).
std::string fillLoginKeys() {
    std::string sql = "UPDATE accounts SET login_key = TRIM(email) WHERE email IS NOT NULL;";
    for (char c = 'A'; c <= 'Z'; ++c) {
        sql += "UPDATE accounts SET login_key = REPLACE(login_key, '" + std::string(1, c) + "', '" +
               std::string(1, static_cast<char>(c - 'A' + 'a')) + "') WHERE login_key LIKE '%" + std::string(1, c) + "%';";
    }
    return sql;
}

// Never edit a shipped step: add a new one.
const std::vector<std::string>& migrations() {
    static const std::vector<std::string> steps = {
        // Step 1: accounts, their flags, sessions, scores and discounts.
        R"sql(
CREATE TABLE accounts (
    user_id       TEXT PRIMARY KEY,
    email         TEXT UNIQUE,            -- login name of an e-mail or Facebook registration
    password_hash TEXT,                   -- argon2id; NULL for a registration without password
    username      TEXT NOT NULL DEFAULT '',
    fbusername    TEXT NOT NULL DEFAULT '',
    total_score   $INTEGER NOT NULL DEFAULT 0,
    points        $INTEGER NOT NULL DEFAULT 0,
    high_score    $INTEGER NOT NULL DEFAULT 0,
    bonus_10000   $INTEGER NOT NULL DEFAULT 0,
    created_ms    $INTEGER NOT NULL,
    updated_ms    $INTEGER NOT NULL
);
CREATE TABLE profile_flags (
    user_id TEXT NOT NULL REFERENCES accounts(user_id) ON DELETE CASCADE,
    name    TEXT NOT NULL,
    value   $INTEGER NOT NULL CHECK (value IN (0, 1)),
    PRIMARY KEY (user_id, name)
) $WITHOUT_ROWID;
CREATE TABLE sessions (
    token_hash TEXT PRIMARY KEY,          -- only a hash of the token is kept
    user_id    TEXT NOT NULL REFERENCES accounts(user_id) ON DELETE CASCADE,
    expires_ms $INTEGER NOT NULL
);
CREATE INDEX sessions_by_expiry ON sessions(expires_ms);
CREATE TABLE scores (
    leaderboard_id TEXT NOT NULL,
    user_id        TEXT NOT NULL REFERENCES accounts(user_id) ON DELETE CASCADE,
    username       TEXT NOT NULL,
    value          $INTEGER NOT NULL,
    submitted_ms   $INTEGER NOT NULL,
    PRIMARY KEY (leaderboard_id, user_id)
);
CREATE INDEX scores_by_rank ON scores(leaderboard_id, value DESC, submitted_ms, user_id);
CREATE TABLE discounts (
    id         TEXT PRIMARY KEY,
    discount   $REAL NOT NULL,
    start_time TEXT NOT NULL,
    end_time   TEXT NOT NULL
);
)sql",
        // Step 2: flags as one number per account; throttle counters shared by every replica;
        // a version per leaderboard, so every replica knows when its built answer is stale.
        "ALTER TABLE accounts ADD COLUMN flags $INTEGER NOT NULL DEFAULT 0;" R"sql(
UPDATE accounts SET flags = (SELECT COALESCE(SUM()sql" + flagBitsOf("f") + R"sql(), 0)
    FROM profile_flags f WHERE f.user_id = accounts.user_id AND f.value = 1);
DROP TABLE profile_flags;
CREATE TABLE throttles (
    scope           TEXT NOT NULL,        -- what is counted: failures of an account or address, registrations
    key             TEXT NOT NULL,        -- the account's e-mail address, or the client address
    window_start_ms BIGINT NOT NULL,
    count           BIGINT NOT NULL,
    PRIMARY KEY (scope, key)
);
CREATE INDEX throttles_by_window ON throttles(window_start_ms);
CREATE TABLE leaderboard_versions (
    leaderboard_id TEXT PRIMARY KEY,
    version        BIGINT NOT NULL
);
)sql",
        // Step 3: banned accounts (refused, off the board); an account's sessions found at once,
        // to end them all or keep only the newest.
        R"sql(
ALTER TABLE accounts ADD COLUMN banned $INTEGER NOT NULL DEFAULT 0;
CREATE INDEX sessions_by_user ON sessions(user_id, expires_ms);
)sql",
        // Step 4: login names compared trimmed and case-folded. Of the accounts whose names fold
        // to one, the oldest keeps it for signing in; the others still log in with their user id.
        "ALTER TABLE accounts ADD COLUMN login_key TEXT;" + fillLoginKeys() +
            "UPDATE accounts SET login_key = NULL WHERE login_key IS NOT NULL AND EXISTS (SELECT 1 FROM accounts older "
            "WHERE older.login_key = accounts.login_key AND (older.created_ms < accounts.created_ms OR "
            "(older.created_ms = accounts.created_ms AND older.user_id < accounts.user_id)));"
            "CREATE UNIQUE INDEX accounts_by_login_key ON accounts(login_key);",
    };
    return steps;
}

}  // namespace

int latestSchemaVersion() { return static_cast<int>(migrations().size()); }

void migrate(SqlConnection& db) { migrate(db, latestSchemaVersion()); }

void migrate(SqlConnection& db, int upTo) {
    db.beginWrite();
    try {
        db.lockForMigration();
        int version = db.schemaVersion();
        if (version > latestSchemaVersion()) {
            throw SqlError("database schema " + std::to_string(version) +
                               " is newer than this program knows",
                           SqlError::Kind::Other);
        }
        const auto& steps = migrations();
        for (int step = version; step < upTo; ++step) {
            db.script(inDialect(steps[static_cast<std::size_t>(step)], db.dialect()));
        }
        if (version < upTo) db.setSchemaVersion(upTo);
        db.commit();
    } catch (...) {
        try {
            db.rollback();
        } catch (const SqlError&) {
            // A failed statement may already have ended the transaction.
        }
        throw;
    }
}

}  // namespace stallora::server

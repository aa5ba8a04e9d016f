#include "server/sqlite_connection.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "server/console.h"

namespace stallora::server {

namespace {

// The low byte of an extended code is its primary code: 2067 (a UNIQUE violation) & 0xff is 19,
// SQLITE_CONSTRAINT; 517 (a stale snapshot) gives 5, SQLITE_BUSY.
SqlError::Kind kindOf(int extendedCode) {
    int primary = extendedCode & 0xff;
    if (primary == SQLITE_CONSTRAINT) return SqlError::Kind::Constraint;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return SqlError::Kind::Retry;
    return SqlError::Kind::Other;
}

// Reads the connection's latest error, so it must run before another call on db replaces it.
[[noreturn]] void fail(sqlite3* db, const std::string& context) {
    throw SqlError(context + ": " + sqlite3_errmsg(db), kindOf(sqlite3_extended_errcode(db)));
}

// Players' e-mail addresses and password hashes are in there: nobody but the owner reads them.
void keepPrivate(const std::string& path, bool create) {
    if (create) {
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) {
            throw SqlError("cannot open database " + path + ": " + std::strerror(errno),
                           SqlError::Kind::Other);
        }
        ::close(fd);
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && (info.st_mode & 077) != 0) {
        if (::chmod(path.c_str(), info.st_mode & 0700) == 0) {
            errorLine(path + " was readable by others; now only by its owner");
        }
    }
}

// SQLite counts every allocation under one lock of the whole process unless told otherwise
// before its first use, and the service never reads the counts: without them, readers on their
// threads do not queue for that lock. (Told too late, it keeps counting; nothing else changes.)
void skipAllocationCounts() {
    static const int configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    (void)configured;
}

}  // namespace

std::string sqliteParameters(const std::string& sql) {
    std::string out = sql;
    for (std::size_t i = 0; i + 1 < out.size(); ++i) {
        // Only the sign changes: "$12" becomes "?12", and a number used twice still takes one
        // parameter.
        if (out[i] == '$' && out[i + 1] >= '0' && out[i + 1] <= '9') out[i] = '?';
    }
    return out;
}

SqliteConnection::SqliteConnection(const std::string& path, std::shared_ptr<WalCheckpointer> checkpointer)
    : checkpointer_(std::move(checkpointer)) {
    int rc = sqlite3_open_v2(path.c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    // A failed open usually still yields a handle, which owns the message and has to be closed;
    // the message is copied out first.
    if (rc != SQLITE_OK) {
        std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close(db_);
        db_ = nullptr;
        throw SqlError("cannot open database " + path + ": " + message, SqlError::Kind::Other);
    }
    sqlite3_extended_result_codes(db_, 1);
    // Another process on the same file (an administration command) queues instead of failing.
    sqlite3_busy_timeout(db_, 5000);
    script("PRAGMA journal_mode=WAL");
    script("PRAGMA synchronous=FULL");
    script("PRAGMA foreign_keys=ON");
    if (checkpointer_) checkpointer_->watch(db_);
}

SqliteConnection::~SqliteConnection() {
    // Statements go first: sqlite3_close refuses to close a connection that still has unfinalized
    // ones.
    for (auto& [sql, stmt] : cache_) sqlite3_finalize(stmt);
    sqlite3_close(db_);
}

// The cache owns the statement and keeps it until the connection closes, so callers must not
// finalize it. The key is the text as the store wrote it, so a hit skips the translation too.
sqlite3_stmt* SqliteConnection::prepared(const std::string& sql) {
    auto found = cache_.find(sql);
    if (found != cache_.end()) return found->second;
    std::string own = sqliteParameters(sql);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db_, own.c_str(), static_cast<int>(own.size()), SQLITE_PREPARE_PERSISTENT,
                           &stmt, nullptr) != SQLITE_OK) {
        fail(db_, "prepare");
    }
    cache_.emplace(sql, stmt);
    return stmt;
}

SqlRows SqliteConnection::query(const std::string& sql, const std::vector<SqlValue>& params) {
    sqlite3_stmt* stmt = prepared(sql);
    // Runs on return and on a throw alike. A cached statement left mid-way would keep its read
    // transaction open, and old bindings would leak into the next call that passes fewer
    // parameters.
    struct Reset {
        sqlite3_stmt* s;
        ~Reset() {
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
        }
    } reset{stmt};
    for (std::size_t i = 0; i < params.size(); ++i) {
        // SQLite numbers parameters from 1: params[0] binds to ?1.
        int at = static_cast<int>(i + 1);
        int rc = std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::monostate>) return sqlite3_bind_null(stmt, at);
                if constexpr (std::is_same_v<T, std::int64_t>) return sqlite3_bind_int64(stmt, at, v);
                if constexpr (std::is_same_v<T, double>) return sqlite3_bind_double(stmt, at, v);
                if constexpr (std::is_same_v<T, std::string>) {
                    // SQLITE_TRANSIENT makes SQLite copy the text, so the binding does not depend
                    // on the caller's string.
                    return sqlite3_bind_text(stmt, at, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
                }
            },
            params[i]);
        if (rc != SQLITE_OK) fail(db_, "bind");
    }
    SqlRows rows;
    int columns = sqlite3_column_count(stmt);
    for (;;) {
        int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE) break;
        // An error part-way, such as a busy timeout, discards the rows gathered so far.
        if (rc != SQLITE_ROW) fail(db_, "step");
        std::vector<SqlValue> row;
        row.reserve(static_cast<std::size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(stmt, c)) {
                case SQLITE_NULL: row.emplace_back(); break;
                case SQLITE_INTEGER: row.emplace_back(static_cast<std::int64_t>(sqlite3_column_int64(stmt, c))); break;
                case SQLITE_FLOAT: row.emplace_back(sqlite3_column_double(stmt, c)); break;
                default: {
                    // Text and blobs both end here. The pointer is fetched before the byte count,
                    // since the fetch may convert the value and change its length; the count keeps
                    // embedded zero bytes.
                    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                    row.emplace_back(std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, c))));
                }
            }
        }
        rows.addRow(std::move(row));
    }
    return rows;
}

std::int64_t SqliteConnection::changes() const { return sqlite3_changes64(db_); }

void SqliteConnection::script(const std::string& sql) {
    char* error = nullptr;
    // Stops at the first statement that fails; earlier ones stay done unless a surrounding
    // transaction is rolled back.
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "error";
        sqlite3_free(error);
        throw SqlError(message, kindOf(sqlite3_extended_errcode(db_)));
    }
}

// Takes the write lock at once. A plain BEGIN would start as a reader and could be refused when it
// first tried to write.
void SqliteConnection::beginWrite() { script("BEGIN IMMEDIATE"); }

int SqliteConnection::schemaVersion() {
    return static_cast<int>(query("PRAGMA user_version").integer(0, 0));
}

void SqliteConnection::setSchemaVersion(int version) {
    // PRAGMA takes no bound parameters; the number is our own.
    script("PRAGMA user_version = " + std::to_string(version));
}

SqliteBackend::SqliteBackend(std::string path) : path_(std::move(path)) {
    // Has to precede the process's first use of SQLite, hence before any connection. The file is
    // then created with its narrow mode before SQLite opens it, because SQLite gives new -wal and
    // -shm files the database file's permissions.
    skipAllocationCounts();
    keepPrivate(path_, true);
    checkpointer_ = std::make_shared<WalCheckpointer>(path_);
    for (const char* companion : {"-wal", "-shm"}) {
        // Companions left by an earlier run are narrowed but never created here; making them is
        // SQLite's job.
        if (::access((path_ + companion).c_str(), F_OK) == 0) keepPrivate(path_ + companion, false);
    }
}

std::unique_ptr<SqlConnection> SqliteBackend::connect() {
    return std::make_unique<SqliteConnection>(path_, checkpointer_);
}

}  // namespace stallora::server

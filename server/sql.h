// What the store needs of a database, whichever it is: statements with bound parameters (never
// input pasted into SQL), rows back, transactions with savepoints, and the schema's version. The
// store's queries are written once, with parameters as $1, $2, ...; SQLite and PostgreSQL each
// implement this interface (sqlite_connection.h, postgres_connection.h).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace stallora::server {

using SqlValue = std::variant<std::monostate, std::int64_t, double, std::string>;
inline const SqlValue kSqlNull{};

class SqlError : public std::runtime_error {
public:
    enum class Kind {
        Constraint,  // a UNIQUE, PRIMARY KEY or CHECK constraint refused the write
        Retry,       // the database gave up on this attempt (deadlock, busy): it may be tried again
        Lost,        // the connection is gone (the server restarted): a fresh one may work
        Other,
    };
    SqlError(const std::string& what, Kind kind) : std::runtime_error(what), kind_(kind) {}
    Kind kind() const { return kind_; }
    bool isConstraint() const { return kind_ == Kind::Constraint; }
    // The error says the connection is gone, so whatever it was doing did not happen there.
    static bool lost(std::exception_ptr error);

private:
    Kind kind_;
};

// The rows of one statement. Cells come back as the database gives them (PostgreSQL: always
// text); the readers convert.
class SqlRows {
public:
    std::size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    std::size_t columns() const { return rows_.empty() ? 0 : rows_.front().size(); }
    bool isNull(std::size_t row, std::size_t column) const;
    std::string text(std::size_t row, std::size_t column) const;  // NULL reads ""
    std::int64_t integer(std::size_t row, std::size_t column) const;
    double real(std::size_t row, std::size_t column) const;
    void addRow(std::vector<SqlValue> row) { rows_.push_back(std::move(row)); }

private:
    std::vector<std::vector<SqlValue>> rows_;
};

// A statement and its parameters, kept to run later.
struct SqlStatement {
    std::string sql;
    std::vector<SqlValue> params;
    bool empty() const { return sql.empty(); }
    auto operator<=>(const SqlStatement&) const = default;
};

class SqlConnection {
public:
    virtual ~SqlConnection() = default;

    // One statement; $1, $2, ... take params in order. Throws SqlError.
    virtual SqlRows query(const std::string& sql, const std::vector<SqlValue>& params = {}) = 0;
    // Rows changed by the last statement of query().
    virtual std::int64_t changes() const = 0;
    // Statements without parameters, one after another (migrations, transaction control).
    virtual void script(const std::string& sql) = 0;
    // Starts a transaction that holds the write lock from its first statement on.
    virtual void beginWrite() = 0;

    // How far the file or database has been migrated (0 when new).
    virtual int schemaVersion() = 0;
    virtual void setSchemaVersion(int version) = 0;
    // Held from here to the end of the transaction: replicas starting together migrate in turn.
    virtual void lockForMigration() = 0;
    enum class Dialect { Sqlite, Postgres };
    virtual Dialect dialect() const = 0;

    // One savepoint at a time, for the writes of a batch. A connection may hold these back and
    // send them with its next statement, in one round trip.
    virtual void savepoint() { script("SAVEPOINT w"); }
    virtual void releaseSavepoint() { script("RELEASE SAVEPOINT w"); }
    virtual void rollbackToSavepoint() { script("ROLLBACK TO SAVEPOINT w"); }

    virtual void commit() { script("COMMIT"); }
    virtual void rollback() { script("ROLLBACK"); }
};

// Where a service's data live: opens as many connections as the service needs.
class SqlBackend {
public:
    virtual ~SqlBackend() = default;
    virtual std::unique_ptr<SqlConnection> connect() = 0;
    // For logs and --help: the file, or the server and database, never a password.
    virtual std::string describe() const = 0;
};

// "sqlite:FILE", "postgresql://..." (or "postgres://...") or a bare path, which is SQLite.
std::unique_ptr<SqlBackend> openBackend(const std::string& url);
// The file of an SQLite database ("FILE" or "sqlite:FILE"); nothing for a PostgreSQL address.
std::optional<std::string> sqliteFileOf(const std::string& url);

}  // namespace stallora::server

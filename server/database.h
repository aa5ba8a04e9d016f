// A thin RAII layer over one SQLite connection: statements with bound parameters (never
// concatenated input), a statement cache, and transactions that roll back unless committed.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace stallora::server {

class DatabaseError : public std::runtime_error {
public:
    DatabaseError(const std::string& what, int code) : std::runtime_error(what), code_(code) {}
    int code() const { return code_; }
    // A UNIQUE or PRIMARY KEY constraint refused the write.
    bool isConstraint() const;

private:
    int code_;
};

class Statement {
public:
    Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    // Binding is 1-based, as in SQLite. Each bind returns *this so calls chain.
    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, const std::string& value);
    Statement& bind(int index, double value);
    Statement& bindNull(int index);
    // Steps once: true while a row is available.
    bool step();
    // Runs a statement that returns no rows.
    void run();
    std::int64_t columnInt(int index) const;
    double columnDouble(int index) const;
    std::string columnText(int index) const;
    bool columnIsNull(int index) const;
    // Makes the (cached) statement ready for new bindings.
    void reset();

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_;
};

class Database {
public:
    // Opens (creating when needed) the file in WAL mode with full syncing, so an acknowledged
    // commit survives a crash of the process or the machine.
    explicit Database(const std::string& path);
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database();

    void exec(const std::string& sql);
    // A prepared statement kept for the life of the connection, reset and ready to bind.
    Statement& statement(const std::string& sql);
    std::int64_t changes() const;
    // Lets every cached statement go of its rows, so no read stays open past a transaction.
    void resetStatements();
    sqlite3* handle() { return db_; }

private:
    sqlite3* db_ = nullptr;
    std::map<std::string, std::unique_ptr<Statement>> cache_;
};

class Transaction {
public:
    enum class Kind { Read, Write };
    // A write transaction takes the write lock at once (BEGIN IMMEDIATE), so two writers never
    // deadlock halfway through.
    Transaction(Database& db, Kind kind);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();
    void commit();

private:
    Database& db_;
    bool open_ = true;
};

}  // namespace stallora::server

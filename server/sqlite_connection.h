// The SQLite form of the store's database: one file in WAL mode with full syncing, so readers
// never wait for the writer and an acknowledged commit survives a crash of the process or the
// machine. The file and its -wal and -shm companions are readable by their owner only.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "server/sql.h"
#include "server/wal_checkpointer.h"

struct sqlite3;
struct sqlite3_stmt;

namespace stallora::server {

class SqliteConnection final : public SqlConnection {
public:
    // With a checkpointer, its commits leave the log's checkpoints to it.
    explicit SqliteConnection(const std::string& path, std::shared_ptr<WalCheckpointer> checkpointer = nullptr);
    ~SqliteConnection() override;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    SqlRows query(const std::string& sql, const std::vector<SqlValue>& params = {}) override;
    std::int64_t changes() const override;
    void script(const std::string& sql) override;
    void beginWrite() override;
    int schemaVersion() override;
    void setSchemaVersion(int version) override;
    void lockForMigration() override {}  // BEGIN IMMEDIATE already holds the only write lock
    Dialect dialect() const override { return Dialect::Sqlite; }

private:
    sqlite3_stmt* prepared(const std::string& sql);

    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> cache_;
    std::shared_ptr<WalCheckpointer> checkpointer_;  // outlives the hook it set on db_
};

class SqliteBackend final : public SqlBackend {
public:
    // Creates the file (owner-only) when it is missing and narrows a wider mode it finds.
    explicit SqliteBackend(std::string path);
    std::unique_ptr<SqlConnection> connect() override;
    std::string describe() const override { return path_; }
    const WalCheckpointer& checkpointer() const { return *checkpointer_; }

private:
    std::string path_;
    std::shared_ptr<WalCheckpointer> checkpointer_;
};

// "?1" for SQLite where the store writes "$1".
std::string sqliteParameters(const std::string& sql);

}  // namespace stallora::server

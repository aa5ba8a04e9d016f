// The PostgreSQL form of the store's database, over libpq: one server shared by every replica
// of the service. Statements are prepared once per connection and sent with their parameters
// apart (never pasted into the SQL); commits wait for the server's own WAL flush.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "server/sql.h"

struct pg_conn;
struct pg_result;

namespace stallora::server {

class PostgresConnection final : public SqlConnection {
public:
    explicit PostgresConnection(const std::string& url);
    ~PostgresConnection() override;
    PostgresConnection(const PostgresConnection&) = delete;
    PostgresConnection& operator=(const PostgresConnection&) = delete;

    SqlRows query(const std::string& sql, const std::vector<SqlValue>& params = {}) override;
    std::int64_t changes() const override { return changes_; }
    void script(const std::string& sql) override;
    void beginWrite() override { script("BEGIN"); }
    int schemaVersion() override;
    void setSchemaVersion(int version) override;
    void lockForMigration() override;
    Dialect dialect() const override { return Dialect::Postgres; }
    // Held back and sent in one pipeline with the next statement: a write of a batch costs one
    // round trip to the server instead of three.
    void savepoint() override { held_.push_back("SAVEPOINT w"); }
    void releaseSavepoint() override { held_.push_back("RELEASE SAVEPOINT w"); }
    void rollbackToSavepoint() override { held_.push_back("ROLLBACK TO SAVEPOINT w"); }
    void commit() override { script("COMMIT"); }
    void rollback() override {
        held_.clear();  // whatever they were, the transaction ends
        script("ROLLBACK");
    }

private:
    const std::string& prepared(const std::string& sql, int params);
    // Sends the held statements, then `last` (a prepared statement's name with its values, or
    // plain SQL when `values` is null), in one pipeline; the result of `last`, or the first error.
    struct Last {
        const char* name = nullptr;  // prepared statement, or null
        const char* sql = nullptr;   // else this, without parameters
        int count = 0;
        const char* const* values = nullptr;
    };
    pg_result* sendWithHeld(const Last& last);
    // The held statements one by one (before a prepare or a script of several statements).
    void sendHeldAlone();

    pg_conn* conn_ = nullptr;
    std::unordered_map<std::string, std::string> names_;  // SQL -> prepared statement's name
    std::int64_t changes_ = 0;
    std::vector<std::string> held_;
};

class PostgresBackend final : public SqlBackend {
public:
    explicit PostgresBackend(std::string url) : url_(std::move(url)) {}
    std::unique_ptr<SqlConnection> connect() override;
    std::string describe() const override;

private:
    std::string url_;
};

// The address without its password, for logs: "postgresql://cloud:***@127.0.0.1:5432/stallora".
std::string withoutPassword(const std::string& url);

}  // namespace stallora::server

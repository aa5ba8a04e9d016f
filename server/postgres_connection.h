// The PostgreSQL form of the store's database, over libpq: one server shared by every replica
// of the service. Statements are prepared once per connection and sent with their parameters
// apart (never pasted into the SQL); commits wait for the server's own WAL flush.
#pragma once

#include <string>
#include <unordered_map>

#include "server/sql.h"

struct pg_conn;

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

private:
    const std::string& prepared(const std::string& sql, int params);

    pg_conn* conn_ = nullptr;
    std::unordered_map<std::string, std::string> names_;  // SQL -> prepared statement's name
    std::int64_t changes_ = 0;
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

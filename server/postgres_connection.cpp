#include "server/postgres_connection.h"

#include <libpq-fe.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>

namespace stallora::server {

namespace {

SqlError::Kind kindOf(const char* sqlState) {
    if (!sqlState) return SqlError::Kind::Other;
    // Class 23: integrity constraint violations. 40001 serialization failure, 40P01 deadlock.
    if (std::strncmp(sqlState, "23", 2) == 0) return SqlError::Kind::Constraint;
    if (std::strcmp(sqlState, "40001") == 0 || std::strcmp(sqlState, "40P01") == 0) {
        return SqlError::Kind::Retry;
    }
    return SqlError::Kind::Other;
}

// Owns one PGresult.
struct Result {
    PGresult* r;
    ~Result() { PQclear(r); }
};

bool succeeded(const PGresult* r) {
    ExecStatusType status = PQresultStatus(r);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

SqlError errorOf(pg_conn* conn, const PGresult* r, const std::string& context) {
    const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    std::string message = r ? PQresultErrorMessage(r) : PQerrorMessage(conn);
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    // libpq's messages run over several lines; an error line of the service is one.
    for (char& c : message) {
        if (c == '\n' || c == '\t' || c == '\r') c = ' ';
    }
    // Class 08 (connection exception), 57P01..57P03 (the server shutting down or restarting),
    // or a connection libpq itself found broken.
    bool lost = PQstatus(conn) == CONNECTION_BAD || (state && (std::strncmp(state, "08", 2) == 0 ||
                                                               std::strncmp(state, "57P0", 4) == 0));
    return SqlError(context + ": " + message, lost ? SqlError::Kind::Lost : kindOf(state));
}

void check(pg_conn* conn, const Result& result, const std::string& context) {
    if (!succeeded(result.r)) throw errorOf(conn, result.r, context);
}

}  // namespace

std::string withoutPassword(const std::string& url) {
    std::string out = url;
    // scheme://user:password@host...: the part between the first ':' after the scheme and '@'.
    auto scheme = out.find("://");
    auto at = scheme == std::string::npos ? std::string::npos : out.find('@', scheme + 3);
    if (at != std::string::npos) {
        auto colon = out.find(':', scheme + 3);
        if (colon != std::string::npos && colon < at) out = out.substr(0, colon + 1) + "***" + out.substr(at);
    }
    // ...?password=... among the parameters.
    auto query = out.find('?');
    for (auto p = query; p != std::string::npos; p = out.find('&', p + 1)) {
        if (out.compare(p + 1, 9, "password=") != 0) continue;
        auto end = out.find('&', p + 1);
        out = out.substr(0, p + 10) + "***" + (end == std::string::npos ? "" : out.substr(end));
    }
    return out;
}

PostgresConnection::PostgresConnection(const std::string& url) {
    conn_ = PQconnectdb(url.c_str());
    if (PQstatus(conn_) != CONNECTION_OK) {
        std::string message = PQerrorMessage(conn_);
        while (!message.empty() && message.back() == '\n') message.pop_back();
        PQfinish(conn_);
        conn_ = nullptr;
        throw SqlError("cannot connect to " + withoutPassword(url) + ": " + message, SqlError::Kind::Other);
    }
    // An answer goes out only once its commit is on the server's disk, whatever the server's
    // default; notices (such as "relation already exists, skipping") stay off the console.
    script("SET synchronous_commit = on");
    script("SET client_min_messages = warning");
}

PostgresConnection::~PostgresConnection() { PQfinish(conn_); }

const std::string& PostgresConnection::prepared(const std::string& sql, int params) {
    auto found = names_.find(sql);
    if (found != names_.end()) return found->second;
    // Preparing runs in the transaction as it stands: what is held back comes first (a rollback
    // to the savepoint may be among it).
    sendHeldAlone();
    std::string name = "s" + std::to_string(names_.size());
    Result result{PQprepare(conn_, name.c_str(), sql.c_str(), params, nullptr)};
    check(conn_, result, "prepare");
    return names_.emplace(sql, std::move(name)).first->second;
}

SqlRows PostgresConnection::query(const std::string& sql, const std::vector<SqlValue>& params) {
    const std::string& name = prepared(sql, static_cast<int>(params.size()));
    std::vector<std::string> texts(params.size());
    std::vector<const char*> values(params.size(), nullptr);
    for (std::size_t i = 0; i < params.size(); ++i) {
        const SqlValue& v = params[i];
        if (auto* s = std::get_if<std::string>(&v)) {
            values[i] = s->c_str();
        } else if (auto* n = std::get_if<std::int64_t>(&v)) {
            texts[i] = std::to_string(*n);
            values[i] = texts[i].c_str();
        } else if (auto* d = std::get_if<double>(&v)) {
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "%.17g", *d);
            texts[i] = buffer;
            values[i] = texts[i].c_str();
        }
    }
    int count = static_cast<int>(params.size());
    Result result{held_.empty() ? PQexecPrepared(conn_, name.c_str(), count, values.data(), nullptr, nullptr, 0)
                                : sendWithHeld({name.c_str(), nullptr, count, values.data()})};
    check(conn_, result, "query");
    const char* tuples = PQcmdTuples(result.r);
    changes_ = tuples && *tuples ? std::strtoll(tuples, nullptr, 10) : 0;
    SqlRows rows;
    int found = PQntuples(result.r);
    int columns = PQnfields(result.r);
    for (int r = 0; r < found; ++r) {
        std::vector<SqlValue> row;
        row.reserve(static_cast<std::size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            if (PQgetisnull(result.r, r, c)) {
                row.emplace_back();
            } else {
                row.emplace_back(std::string(PQgetvalue(result.r, r, c),
                                             static_cast<std::size_t>(PQgetlength(result.r, r, c))));
            }
        }
        rows.addRow(std::move(row));
    }
    return rows;
}

void PostgresConnection::script(const std::string& sql) {
    // One statement goes with what is held back; several (a migration) only after it.
    bool one = sql.find(';') == std::string::npos;
    if (!one) sendHeldAlone();
    Result result{held_.empty() ? PQexec(conn_, sql.c_str()) : sendWithHeld({nullptr, sql.c_str(), 0, nullptr})};
    check(conn_, result, "statement");
}

void PostgresConnection::sendHeldAlone() {
    for (const std::string& statement : std::exchange(held_, {})) {
        Result result{PQexec(conn_, statement.c_str())};
        check(conn_, result, "statement");
    }
}

pg_result* PostgresConnection::sendWithHeld(const Last& last) {
    std::vector<std::string> held = std::exchange(held_, {});
    if (PQenterPipelineMode(conn_) != 1) throw errorOf(conn_, nullptr, "pipeline");
    bool sent = true;
    for (const std::string& statement : held) {
        sent = sent && PQsendQueryParams(conn_, statement.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
    }
    if (sent) {
        sent = last.name ? PQsendQueryPrepared(conn_, last.name, last.count, last.values, nullptr, nullptr, 0) == 1
                         : PQsendQueryParams(conn_, last.sql, 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
    }
    // Without a sync the server would wait for more; with one, every result comes back in order.
    if (!sent || PQpipelineSync(conn_) != 1) throw errorOf(conn_, nullptr, "pipeline");
    // Each statement's result, then the end of it (a null); after an error the rest come back
    // as skipped. The first error is the one to report.
    std::optional<SqlError> failure;
    PGresult* lastResult = nullptr;
    for (std::size_t i = 0; i <= held.size(); ++i) {
        PGresult* r = PQgetResult(conn_);
        if (!r) throw errorOf(conn_, nullptr, "pipeline");  // the connection broke
        if (!failure && PQresultStatus(r) != PGRES_PIPELINE_ABORTED && !succeeded(r)) {
            failure = errorOf(conn_, r, i < held.size() ? "statement" : "query");
        }
        if (i == held.size()) {
            lastResult = r;
        } else {
            PQclear(r);
        }
        while (PGresult* end = PQgetResult(conn_)) PQclear(end);
    }
    PQclear(PQgetResult(conn_));  // the sync's own result
    if (PQexitPipelineMode(conn_) != 1) {
        PQclear(lastResult);
        throw errorOf(conn_, nullptr, "pipeline");
    }
    if (failure) {
        PQclear(lastResult);
        throw *failure;
    }
    return lastResult;
}

int PostgresConnection::schemaVersion() {
    script("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    SqlRows rows = query("SELECT version FROM schema_version");
    return rows.empty() ? 0 : static_cast<int>(rows.integer(0, 0));
}

void PostgresConnection::setSchemaVersion(int version) {
    query("DELETE FROM schema_version");
    query("INSERT INTO schema_version (version) VALUES ($1)", {static_cast<std::int64_t>(version)});
}

void PostgresConnection::lockForMigration() {
    // Any fixed number of our own: every replica asks for the same lock.
    script("SELECT pg_advisory_xact_lock(7316002)");
}

std::unique_ptr<SqlConnection> PostgresBackend::connect() {
    return std::make_unique<PostgresConnection>(url_);
}

std::string PostgresBackend::describe() const { return withoutPassword(url_); }

}  // namespace stallora::server

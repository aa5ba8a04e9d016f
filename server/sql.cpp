#include "server/sql.h"

#include <cstdlib>

#include "server/postgres_connection.h"
#include "server/sqlite_connection.h"

namespace stallora::server {

bool SqlError::lost(std::exception_ptr error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const SqlError& e) {
        return e.kind() == Kind::Lost;
    } catch (...) {
    }
    return false;
}

namespace {

const SqlValue& cell(const std::vector<std::vector<SqlValue>>& rows, std::size_t row,
                     std::size_t column) {
    if (row >= rows.size() || column >= rows[row].size()) {
        throw SqlError("no such cell in the result", SqlError::Kind::Other);
    }
    return rows[row][column];
}

}  // namespace

bool SqlRows::isNull(std::size_t row, std::size_t column) const {
    return std::holds_alternative<std::monostate>(cell(rows_, row, column));
}

std::string SqlRows::text(std::size_t row, std::size_t column) const {
    const SqlValue& v = cell(rows_, row, column);
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    if (auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
    // to_string prints six decimals: 0.15 reads "0.150000".
    if (auto* d = std::get_if<double>(&v)) return std::to_string(*d);
    return {};
}

std::int64_t SqlRows::integer(std::size_t row, std::size_t column) const {
    const SqlValue& v = cell(rows_, row, column);
    if (auto* i = std::get_if<std::int64_t>(&v)) return *i;
    // "42" gives 42; text that does not start with a number gives 0.
    if (auto* s = std::get_if<std::string>(&v)) return std::strtoll(s->c_str(), nullptr, 10);
    if (auto* d = std::get_if<double>(&v)) return static_cast<std::int64_t>(*d);
    return 0;
}

double SqlRows::real(std::size_t row, std::size_t column) const {
    const SqlValue& v = cell(rows_, row, column);
    if (auto* d = std::get_if<double>(&v)) return *d;
    if (auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
    if (auto* s = std::get_if<std::string>(&v)) return std::strtod(s->c_str(), nullptr);
    return 0;
}

std::optional<std::string> sqliteFileOf(const std::string& url) {
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0) return std::nullopt;
    const std::string prefix = "sqlite:";
    return url.rfind(prefix, 0) == 0 ? url.substr(prefix.size()) : url;
}

std::unique_ptr<SqlBackend> openBackend(const std::string& url) {
    std::optional<std::string> path = sqliteFileOf(url);
    if (!path) return std::make_unique<PostgresBackend>(url);
    if (path->empty()) throw SqlError("no database file given", SqlError::Kind::Other);
    return std::make_unique<SqliteBackend>(*path);
}

}  // namespace stallora::server

/*
 * Runs SQL on one libpq connection and turns libpq's status codes into DatabaseError exceptions. A
 * query first reopens a broken session, then looks up or prepares its statement, sends the
 * parameters as text and copies the result into Rows. The map of prepared names belongs to the
 * current session, so the two must be dropped together. The schema version lives in a table with
 * one row per schema, which prepare_version_record() has to create before the other two version
 * calls can use it.
 */
#include "server/common/PostgresConnection.h"

#include <libpq-fe.h>

#include <cctype>
#include <cstring>
#include <memory>

namespace tavora::server {

namespace {

struct ResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// Sorts a failure by its five-character SQLSTATE. A null result, or one without a state, counts as
// kOther.
DatabaseError::Kind kind_of(const PGresult* result) {
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    if (state == nullptr) return DatabaseError::Kind::kOther;
    if (std::strcmp(state, "23505") == 0) return DatabaseError::Kind::kUniqueViolation;
    // serialization_failure and deadlock_detected: the work may simply be run again.
    if (std::strcmp(state, "40001") == 0 || std::strcmp(state, "40P01") == 0)
        return DatabaseError::Kind::kRetry;
    return DatabaseError::Kind::kOther;
}

std::string trimmed(const char* message) {
    std::string text = message ? message : "";
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    return text;
}

// Throws unless the result is a success.
Result checked(pg_conn* conn, PGresult* raw, const char* what) {
    // Takes ownership at once, so the result is freed on the throwing path too. libpq may hand
    // back null, in which case the message can only come from the connection.
    Result result(raw);
    const auto status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return result;
    const std::string reason = trimmed(result ? PQresultErrorMessage(result.get()) : nullptr);
    throw DatabaseError(std::string("database ") + what +
                            " failed: " + (reason.empty() ? trimmed(PQerrorMessage(conn)) : reason),
                        kind_of(result.get()));
}

// Drops notices, which libpq would otherwise print to stderr, such as the one CREATE TABLE IF NOT
// EXISTS raises when the table is there.
void ignore_notice(void*, const char*) {}

}  // namespace

std::string postgres_parameters(std::string_view sql) {
    std::string out;
    out.reserve(sql.size());
    bool quoted = false;
    for (std::size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        // A doubled quote inside a literal flips the flag twice, so the text after it still counts
        // as quoted. "a = ?1 AND b = '?2'" becomes "a = $1 AND b = '?2'".
        if (c == '\'') quoted = !quoted;
        const bool parameter = !quoted && c == '?' && i + 1 < sql.size() &&
                               std::isdigit(static_cast<unsigned char>(sql[i + 1]));
        out += parameter ? '$' : c;
    }
    return out;
}

PostgresConnection::PostgresConnection(const std::string& conninfo) {
    conn_ = PQconnectdb(conninfo.c_str());
    if (conn_ == nullptr) throw DatabaseError("out of memory");
    if (PQstatus(conn_) != CONNECTION_OK) {
        // Copied before PQfinish frees the message. The destructor does not run when a constructor
        // throws, so the connection is closed here.
        const std::string reason = trimmed(PQerrorMessage(conn_));
        PQfinish(conn_);
        conn_ = nullptr;
        throw DatabaseError(reason);
    }
    PQsetNoticeProcessor(conn_, ignore_notice, nullptr);
}

PostgresConnection::~PostgresConnection() { PQfinish(conn_); }

void PostgresConnection::reconnect_if_broken() {
    if (PQstatus(conn_) == CONNECTION_OK) return;
    statements_.clear();  // prepared statements die with their session
    PQreset(conn_);
    if (PQstatus(conn_) != CONNECTION_OK)
        throw DatabaseError("database connection lost: " + trimmed(PQerrorMessage(conn_)));
}

// The returned reference survives later insertions, since an unordered_map does not move its
// elements; only the clear() in reconnect_if_broken() ends it.
const std::string& PostgresConnection::prepared(std::string_view sql) {
    std::string key(sql);
    if (const auto it = statements_.find(key); it != statements_.end()) return it->second;
    // Names follow the size of the map: s1, s2 and so on. A failed prepare adds no entry, so its
    // name is used again.
    std::string name = "s" + std::to_string(statements_.size() + 1);
    checked(conn_, PQprepare(conn_, name.c_str(), postgres_parameters(sql).c_str(), 0, nullptr),
            "prepare");
    return statements_.emplace(std::move(key), std::move(name)).first->second;
}

Rows PostgresConnection::query(std::string_view sql, std::span<const SqlValue> params) {
    reconnect_if_broken();
    const std::string& name = prepared(sql);
    // Sized up front because values points into these strings; growing the vector could move them.
    // A parameter that is neither number nor text keeps its nullptr, which libpq sends as NULL.
    std::vector<std::string> texts(params.size());
    std::vector<const char*> values(params.size(), nullptr);
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (const auto* number = std::get_if<std::int64_t>(&params[i])) {
            texts[i] = std::to_string(*number);
            values[i] = texts[i].c_str();
        } else if (const auto* text = std::get_if<std::string>(&params[i])) {
            values[i] = text->c_str();
        }
    }
    const Result result =
        checked(conn_,
                PQexecPrepared(conn_, name.c_str(), static_cast<int>(params.size()), values.data(),
                               nullptr, nullptr, 0),
                "statement");
    Rows rows;
    const int count = PQntuples(result.get());
    const int columns = PQnfields(result.get());
    for (int r = 0; r < count; ++r) {
        Rows::Row row;
        row.reserve(static_cast<std::size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            // Must be asked first: PQgetvalue returns an empty string for NULL as well.
            if (PQgetisnull(result.get(), r, c))
                row.emplace_back(std::nullopt);
            else
                row.emplace_back(
                    std::string(PQgetvalue(result.get(), r, c),
                                static_cast<std::size_t>(PQgetlength(result.get(), r, c))));
        }
        rows.add(std::move(row));
    }
    return rows;
}

void PostgresConnection::run_script(std::string_view script) {
    reconnect_if_broken();
    // PQexec accepts several statements and runs them as one transaction unless the script holds
    // its own transaction commands.
    checked(conn_, PQexec(conn_, std::string(script).c_str()), "script");
}

int PostgresConnection::schema_version(const std::string& schema) {
    return static_cast<int>(
        query("SELECT version FROM schema_versions WHERE name = ?1 FOR UPDATE", {schema})
            .integer(0, 0));
}

void PostgresConnection::set_schema_version(const std::string& schema, int version) {
    query("UPDATE schema_versions SET version = ?1 WHERE name = ?2",
          {std::int64_t{version}, schema});
}

void PostgresConnection::prepare_version_record(const std::string& schema) {
    run_script(
        "CREATE TABLE IF NOT EXISTS schema_versions (name TEXT PRIMARY KEY, version INTEGER NOT "
        "NULL)");
    // Starts a new schema at version 0 and leaves an existing row alone, so this can run at every
    // start.
    query(
        "INSERT INTO schema_versions (name, version) VALUES (?1, 0) ON CONFLICT (name) DO NOTHING",
        {schema});
}

ConnectionFactory postgres_connector(const std::string& conninfo) {
    return [conninfo] { return std::make_unique<PostgresConnection>(conninfo); };
}

}  // namespace tavora::server

/*
 * Runs SQL on one SQLite handle and reports failures as DatabaseError. Each distinct SQL text is
 * compiled once and kept in a map that owns the statement; a query binds its parameters, steps
 * through the rows and resets the statement for the next use. Scripts go through sqlite3_exec
 * instead, uncached and with their rows dropped. The schema version is the file's own
 * user_version.
 */
#include "server/common/SqliteConnection.h"

#include <sqlite3.h>

namespace tavora::server {

namespace {

DatabaseError::Kind kind_of(int extended_code) {
    if (extended_code == SQLITE_CONSTRAINT_UNIQUE || extended_code == SQLITE_CONSTRAINT_PRIMARYKEY)
        return DatabaseError::Kind::kUniqueViolation;
    // The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
    // 0xFF gives 5, SQLITE_BUSY.
    if ((extended_code & 0xFF) == SQLITE_BUSY) return DatabaseError::Kind::kRetry;
    return DatabaseError::Kind::kOther;
}

// Resets a statement when a query is done with it, however it ends.
struct ResetWhenDone {
    sqlite3_stmt* stmt;
    // A statement that is not reset can hold its read transaction open and refuses new bindings.
    // Clearing the bindings keeps one query's values from reaching the next.
    ~ResetWhenDone() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

}  // namespace

SqliteConnection::SqliteConnection(const std::string& path) {
    // NOMUTEX turns off SQLite's own locking of the handle, so two threads must not use it at
    // once.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        // SQLite usually returns a handle even when opening fails; it holds the message and must
        // still be closed.
        std::string reason = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw DatabaseError(reason);
    }
    // Without extended codes kind_of() could not tell a unique violation from other constraint
    // failures.
    sqlite3_extended_result_codes(db_, 1);
    // Milliseconds to wait for another connection's lock before SQLITE_BUSY is reported.
    sqlite3_busy_timeout(db_, 5000);
    try {
        // SQLite opens lazily; touching the schema shows at once whether the file
        // is a usable database.
        run_script(
            "PRAGMA foreign_keys = ON; PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;"
            " SELECT count(*) FROM sqlite_master;");
    } catch (const DatabaseError&) {
        std::string reason = sqlite3_errmsg(db_);
        sqlite3_close(db_);
        db_ = nullptr;
        throw DatabaseError(reason);
    }
}

SqliteConnection::~SqliteConnection() {
    // Statements go first: sqlite3_close refuses to close a handle that still has some.
    for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
    sqlite3_close(db_);
}

sqlite3_stmt* SqliteConnection::prepared(std::string_view sql) {
    std::string key(sql);
    if (const auto it = statements_.find(key); it != statements_.end()) return it->second;
    sqlite3_stmt* stmt = nullptr;
    // Compiles only the first statement of the text; several at once belong in run_script().
    const int code = sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()),
                                        SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (code != SQLITE_OK) fail("prepare", code);
    statements_.emplace(std::move(key), stmt);
    return stmt;
}

void SqliteConnection::bind(sqlite3_stmt* stmt, int index, const SqlValue& value) {
    int code = SQLITE_OK;
    if (const auto* number = std::get_if<std::int64_t>(&value)) {
        code = sqlite3_bind_int64(stmt, index, *number);
    } else if (const auto* text = std::get_if<std::string>(&value)) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the binding does not depend on the
        // caller's string.
        code = sqlite3_bind_text(stmt, index, text->data(), static_cast<int>(text->size()),
                                 SQLITE_TRANSIENT);
    } else {
        code = sqlite3_bind_null(stmt, index);
    }
    if (code != SQLITE_OK) fail("bind", code);
}

Rows SqliteConnection::query(std::string_view sql, std::span<const SqlValue> params) {
    sqlite3_stmt* stmt = prepared(sql);
    const ResetWhenDone reset{stmt};
    // SQLite counts parameters from 1, so params[0] is ?1.
    for (std::size_t i = 0; i < params.size(); ++i) bind(stmt, static_cast<int>(i + 1), params[i]);
    Rows rows;
    const int columns = sqlite3_column_count(stmt);
    for (;;) {
        const int code = sqlite3_step(stmt);
        if (code == SQLITE_DONE) return rows;
        if (code != SQLITE_ROW) fail("step", code);
        Rows::Row row;
        row.reserve(static_cast<std::size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            // Asked before sqlite3_column_bytes, since this call may convert the value: the
            // integer 42 becomes "42", and the length is then 2.
            const auto* text = sqlite3_column_text(stmt, c);
            if (text == nullptr)
                row.emplace_back(std::nullopt);
            else
                row.emplace_back(
                    std::string(reinterpret_cast<const char*>(text),
                                static_cast<std::size_t>(sqlite3_column_bytes(stmt, c))));
        }
        rows.add(std::move(row));
    }
}

void SqliteConnection::run_script(std::string_view script) {
    const std::string text(script);
    char* message = nullptr;
    const int code = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &message);
    if (code != SQLITE_OK) {
        // Copied before sqlite3_free releases the message.
        std::string reason = message ? message : sqlite3_errmsg(db_);
        sqlite3_free(message);
        throw DatabaseError(reason, kind_of(sqlite3_extended_errcode(db_)));
    }
}

// The name is ignored because a file has one user_version, which is 0 in a new database.
int SqliteConnection::schema_version(const std::string&) {
    return static_cast<int>(query("PRAGMA user_version").integer(0, 0));
}

void SqliteConnection::set_schema_version(const std::string&, int version) {
    run_script("PRAGMA user_version = " + std::to_string(version));
}

void SqliteConnection::fail(const char* what, int code) const {
    // The message is copied into the exception here, before unwinding runs ResetWhenDone. The code
    // passed in counts only when the handle has none.
    throw DatabaseError(
        std::string("database ") + what + " failed: " + sqlite3_errmsg(db_),
        kind_of(sqlite3_extended_errcode(db_) ? sqlite3_extended_errcode(db_) : code));
}

ConnectionFactory sqlite_connector(const std::string& path) {
    return [path] { return std::make_unique<SqliteConnection>(path); };
}

}  // namespace tavora::server

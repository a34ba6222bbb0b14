#pragma once
// A thin SQLite wrapper: one connection shared by all request threads and
// guarded by a mutex. Every value goes through a bound parameter.

#include <cstdint>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace tavora::server {

class DatabaseError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Statement {
  public:
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&&) = delete;

    // Parameters are numbered from 1, as in "?1".
    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, std::string_view value);
    Statement& bind(int index, const char* value) { return bind(index, std::string_view(value)); }
    Statement& bind(int index, const std::string& value) {
        return bind(index, std::string_view(value));
    }
    Statement& bind(int index, const std::optional<std::string>& value);
    Statement& bind_null(int index);

    // Runs one step; true while a row is available.
    bool step();
    // Runs the statement to its end (for INSERT, UPDATE, DELETE).
    void run();

    std::int64_t column_int(int column) const;
    std::string column_text(int column) const;

  private:
    [[noreturn]] void fail(const char* what) const;
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

class Database {
  public:
    // Opens (creating if needed) the database file; throws DatabaseError with a
    // readable reason when the file cannot be opened or is not a database.
    explicit Database(const std::string& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Hold this lock for the whole of one logical operation.
    [[nodiscard]] std::unique_lock<std::mutex> lock() { return std::unique_lock(mutex_); }

    void exec(const char* sql);
    Statement prepare(std::string_view sql) { return Statement(db_, sql); }
    std::int64_t last_insert_id() const;
    int user_version();
    void set_user_version(int version);

    // Brings a database to the schema `version`: a fresh one gets the tables and then the seed
    // rows, in one transaction; one at that version is left alone; one made by a newer version
    // of the server is refused with a DatabaseError.
    void install_schema(int version, const char* tables, const char* seed);

    // Whether the latest failed step broke a UNIQUE constraint.
    static bool is_unique_violation(const DatabaseError& error);

  private:
    sqlite3* db_ = nullptr;
    std::mutex mutex_;
};

}  // namespace tavora::server

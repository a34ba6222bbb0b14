#pragma once
// One SQLite connection, used by one thread at a time (the pool sees to that), with its
// prepared statements kept for reuse. The file is in WAL mode, so readers never wait for
// the writer, and every commit is flushed to disk before it returns.

#include <string>
#include <unordered_map>

#include "server/common/Database.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tavora::server {

class SqliteConnection : public Connection {
  public:
    // Opens (creating if needed) the file; throws DatabaseError with a readable reason when it
    // cannot be opened or is not a database.
    explicit SqliteConnection(const std::string& path);
    ~SqliteConnection() override;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    Dialect dialect() const override { return Dialect::kSqlite; }
    using Connection::query;
    Rows query(std::string_view sql, std::span<const SqlValue> params) override;
    void run_script(std::string_view script) override;
    void begin() override { query("BEGIN IMMEDIATE"); }
    int schema_version(const std::string& schema) override;
    void set_schema_version(const std::string& schema, int version) override;

  private:
    sqlite3_stmt* prepared(std::string_view sql);
    void bind(sqlite3_stmt* stmt, int index, const SqlValue& value);
    [[noreturn]] void fail(const char* what, int code) const;

    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

// Makes connections to the file at path.
ConnectionFactory sqlite_connector(const std::string& path);

}  // namespace tavora::server

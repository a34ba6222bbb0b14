#pragma once
// One PostgreSQL connection through libpq, used by one thread at a time. Statements are
// prepared once per connection; a connection that broke is opened again before its next
// statement.

#include <string>
#include <unordered_map>

#include "server/common/Database.h"

struct pg_conn;

namespace tavora::server {

class PostgresConnection : public Connection {
  public:
    // conninfo: a postgresql:// URI; what it leaves out comes from the PG* environment
    // variables, as with every libpq program. Throws DatabaseError when the server cannot
    // be reached.
    explicit PostgresConnection(const std::string& conninfo);
    ~PostgresConnection() override;
    PostgresConnection(const PostgresConnection&) = delete;
    PostgresConnection& operator=(const PostgresConnection&) = delete;

    Dialect dialect() const override { return Dialect::kPostgres; }
    using Connection::query;
    Rows query(std::string_view sql, std::span<const SqlValue> params) override;
    void run_script(std::string_view script) override;
    // Every statement of the servers is written for READ COMMITTED (atomic upserts, one insert
    // that decides), so a writer's transaction asks for it whatever the database's default:
    // under SERIALIZABLE two instances' batches on one hot row would abort each other again and
    // again. Single reads keep the default.
    void begin() override { query("BEGIN ISOLATION LEVEL READ COMMITTED"); }
    int schema_version(const std::string& schema) override;
    void set_schema_version(const std::string& schema, int version) override;
    void prepare_version_record(const std::string& schema) override;

  private:
    void reconnect_if_broken();
    const std::string& prepared(std::string_view sql);

    pg_conn* conn_ = nullptr;
    std::unordered_map<std::string, std::string> statements_;  // SQL text -> prepared name
};

// "?1" parameters as PostgreSQL writes them ("$1"); quoted text is left alone.
std::string postgres_parameters(std::string_view sql);

ConnectionFactory postgres_connector(const std::string& conninfo);

}  // namespace tavora::server

#pragma once
// The servers' storage: a pool of connections to SQLite or PostgreSQL, and one
// writer that commits every write that has queued as one transaction.
//
// Statements are written once for both stores, with parameters numbered from
// 1 as "?1"; every value goes through a bound parameter.

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tavora::server {

class DatabaseError : public std::runtime_error {
  public:
    enum class Kind {
        kOther,
        kUniqueViolation,
        kRetry,  // a deadlock or serialization failure: the same work may be run again
    };
    explicit DatabaseError(const std::string& what, Kind kind = Kind::kOther)
        : std::runtime_error(what), kind_(kind) {}
    Kind kind() const { return kind_; }

  private:
    Kind kind_;
};

enum class Dialect { kSqlite, kPostgres };

// A bound value: NULL, a whole number or a text.
using SqlValue = std::variant<std::monostate, std::int64_t, std::string>;
inline SqlValue nullable(const std::optional<std::string>& text) {
    return text ? SqlValue(*text) : SqlValue();
}
inline SqlValue nullable(const std::optional<std::int64_t>& number) {
    return number ? SqlValue(*number) : SqlValue();
}

// The rows a statement gave, every column as text (NULL as nothing).
class Rows {
  public:
    using Row = std::vector<std::optional<std::string>>;
    void add(Row row) { rows_.push_back(std::move(row)); }
    std::size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    const std::optional<std::string>& value(std::size_t row, std::size_t column) const {
        return rows_.at(row).at(column);
    }
    // NULL reads as "" and as 0.
    std::string text(std::size_t row, std::size_t column) const;
    std::int64_t integer(std::size_t row, std::size_t column) const;

  private:
    std::vector<Row> rows_;
};

class Connection {
  public:
    virtual ~Connection() = default;
    virtual Dialect dialect() const = 0;
    // One statement with parameters ?1, ?2 ...; its rows, if it gives any.
    virtual Rows query(std::string_view sql, std::span<const SqlValue> params) = 0;
    Rows query(std::string_view sql, std::initializer_list<SqlValue> params = {}) {
        return query(sql, std::span<const SqlValue>(params.begin(), params.size()));
    }
    // Several statements without parameters (schema scripts).
    virtual void run_script(std::string_view script) = 0;
    // Starts a transaction that will write (SQLite takes its write lock at once).
    virtual void begin() = 0;
    void commit() { query("COMMIT"); }
    void rollback() { query("ROLLBACK"); }

    // The version of the named schema stored in the database (0 for a new one), read under
    // begin(). A SQLite file holds one schema; a PostgreSQL database may hold both servers'.
    virtual int schema_version(const std::string& schema) = 0;
    virtual void set_schema_version(const std::string& schema, int version) = 0;
    // Makes the version record exist, outside any transaction; a no-op where it always does.
    virtual void prepare_version_record(const std::string& /*schema*/) {}
};

using ConnectionFactory = std::function<std::unique_ptr<Connection>()>;

class BatchWriter;

class Database {
  public:
    // pool_size connections for reads, plus one for the writer.
    Database(Dialect dialect, ConnectionFactory factory, std::size_t pool_size);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    Dialect dialect() const { return dialect_; }

    // A connection of the pool, given back when the lease ends. Waits while all are in use.
    class Lease {
      public:
        Lease(Database& db, std::unique_ptr<Connection> connection)
            : db_(&db), connection_(std::move(connection)) {}
        Lease(Lease&& other) noexcept = default;
        Lease& operator=(Lease&&) = delete;
        ~Lease();
        Connection& operator*() const { return *connection_; }
        Connection* operator->() const { return connection_.get(); }

      private:
        Database* db_;
        std::unique_ptr<Connection> connection_;
    };
    Lease connection();

    // One statement on a pooled connection, outside any transaction. For reads.
    Rows query(std::string_view sql, std::initializer_list<SqlValue> params = {});

    // Runs the work in the writer's next transaction and returns its result once that
    // transaction is committed, so nothing is answered before it is durable. The work may
    // be run again (alone) when another write of its batch fails, so it must only talk
    // to the connection and set its result.
    template <typename Work>
    auto write(Work&& work) -> decltype(work(std::declval<Connection&>())) {
        using Result = decltype(work(std::declval<Connection&>()));
        if constexpr (std::is_void_v<Result>) {
            write_and_wait([&work](Connection& c) { work(c); });
        } else {
            std::optional<Result> result;
            write_and_wait([&](Connection& c) { result = work(c); });
            return std::move(*result);
        }
    }

    // As write, without waiting: done is told on the writer's thread once the transaction is
    // committed (a null error) or has failed, so a request can be answered then without a
    // thread waiting for it. done must be quick and must not throw.
    void write_then(std::function<void(Connection&)> work,
                    std::function<void(std::exception_ptr error)> done);

    // Whether a statement can be run now; for health checks.
    bool reachable();

  private:
    void write_and_wait(const std::function<void(Connection&)>& work);
    void give_back(std::unique_ptr<Connection> connection);

    Dialect dialect_;
    ConnectionFactory factory_;
    std::mutex mutex_;
    std::condition_variable available_;
    std::vector<std::unique_ptr<Connection>> idle_;
    std::unique_ptr<BatchWriter> writer_;
};

struct DatabaseOptions {
    std::size_t pool_size = 8;
};

// "postgresql://..." or "postgres://..." (the URI forms libpq reads; "postgresql://" alone takes
// everything from the PG* environment variables) opens PostgreSQL; anything else is a SQLite
// file. Throws DatabaseError with a
// readable reason when the store cannot be reached.
std::unique_ptr<Database> open_database(const std::string& target, const DatabaseOptions& options);
bool names_postgres(const std::string& target);
// The target as it may be shown or logged: a password in a URI becomes "***".
std::string shown_target(const std::string& target);

// How one store brings a database up to date: step i leads from version i to i + 1; the
// seed rows go into a new database with the first step.
struct SchemaSteps {
    std::string name;  // "accounts", "scores"
    std::vector<std::string_view> steps;
    std::string_view seed;
};

// Brings the database to the newest version in one transaction; a database made by a newer
// version of the server is refused with a DatabaseError. Safe to run from several
// instances at once.
void install_schema(Database& db, const SchemaSteps& sqlite, const SchemaSteps& postgres);

// Milliseconds since 1970 (UTC) and the same instant as "YYYY-MM-DDTHH:MM:SSZ": the times
// that statements store, taken from the server's clock so that every store agrees.
std::int64_t unix_millis_now();
std::string utc_timestamp(std::int64_t unix_millis);

}  // namespace tavora::server

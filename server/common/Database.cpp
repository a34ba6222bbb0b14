#include "server/common/Database.h"

#include <charconv>
#include <chrono>
#include <ctime>

#include "server/common/BatchWriter.h"
#include "server/common/DatabaseRetry.h"
#include "server/common/PostgresConnection.h"
#include "server/common/SqliteConnection.h"

namespace tavora::server {

std::string Rows::text(std::size_t row, std::size_t column) const {
    const auto& v = value(row, column);
    return v ? *v : std::string();
}

std::int64_t Rows::integer(std::size_t row, std::size_t column) const {
    const auto& v = value(row, column);
    if (!v) return 0;
    std::int64_t number = 0;
    const auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), number);
    if (ec != std::errc() || end != v->data() + v->size())
        throw DatabaseError("the database gave '" + *v + "' where a whole number belongs");
    return number;
}

Database::Database(Dialect dialect, ConnectionFactory factory, std::size_t pool_size)
    : dialect_(dialect), factory_(std::move(factory)) {
    for (std::size_t i = 0; i < std::max<std::size_t>(pool_size, 1); ++i)
        idle_.push_back(factory_());
    writer_ = std::make_unique<BatchWriter>(factory_());
}

Database::~Database() = default;

Database::Lease::~Lease() {
    if (connection_) db_->give_back(std::move(connection_));
}

Database::Lease Database::connection() {
    std::unique_lock lock(mutex_);
    available_.wait(lock, [this] { return !idle_.empty(); });
    auto connection = std::move(idle_.back());
    idle_.pop_back();
    return Lease(*this, std::move(connection));
}

void Database::give_back(std::unique_ptr<Connection> connection) {
    {
        std::lock_guard guard(mutex_);
        idle_.push_back(std::move(connection));
    }
    available_.notify_one();
}

Rows Database::query(std::string_view sql, std::initializer_list<SqlValue> params) {
    auto lease = connection();
    Rows rows;
    run_retrying([&] { rows = lease->query(sql, params); }, {});
    return rows;
}

void Database::write_and_wait(const std::function<void(Connection&)>& work) { writer_->run(work); }

void Database::write_then(std::function<void(Connection&)> work,
                          std::function<void(std::exception_ptr error)> done) {
    writer_->submit(std::move(work), std::move(done));
}

bool Database::reachable() {
    try {
        return query("SELECT 1").integer(0, 0) == 1;
    } catch (const std::exception&) {
        return false;
    }
}

bool names_postgres(const std::string& target) {
    return target.rfind("postgresql://", 0) == 0 || target.rfind("postgres://", 0) == 0;
}

std::string shown_target(const std::string& target) {
    if (!names_postgres(target)) return target;
    std::string shown = target;
    // postgresql://user:secret@host/db
    const auto start = shown.find("://");
    const auto at = shown.find('@', start == std::string::npos ? 0 : start);
    if (start != std::string::npos && at != std::string::npos) {
        const auto colon = shown.find(':', start + 3);
        if (colon != std::string::npos && colon < at)
            shown.replace(colon + 1, at - colon - 1, "***");
    }
    // ...?password=secret&...
    for (auto key = shown.find("password="); key != std::string::npos;
         key = shown.find("password=", key + 1)) {
        const auto value = key + 9;
        const auto end = shown.find('&', value);
        shown.replace(value, (end == std::string::npos ? shown.size() : end) - value, "***");
    }
    return shown;
}

std::unique_ptr<Database> open_database(const std::string& target, const DatabaseOptions& options) {
    if (names_postgres(target))
        return std::make_unique<Database>(Dialect::kPostgres, postgres_connector(target),
                                          options.pool_size);
    return std::make_unique<Database>(Dialect::kSqlite, sqlite_connector(target),
                                      options.pool_size);
}

namespace {

constexpr int kInstallAttempts = 5;

void roll_back_quietly(Connection& connection) {
    try {
        connection.rollback();
    } catch (const DatabaseError&) {
        // The failure may have ended the transaction already.
    }
}

// Runs the steps that are missing, in one transaction.
void install_once(Connection& connection, const SchemaSteps& plan) {
    const int newest = static_cast<int>(plan.steps.size());
    connection.begin();
    try {
        const int current = connection.schema_version(plan.name);
        if (current > newest)
            throw DatabaseError("the database was made by a newer version of this server");
        for (int version = current; version < newest; ++version) {
            connection.run_script(plan.steps[static_cast<std::size_t>(version)]);
            if (version == 0) connection.run_script(plan.seed);
        }
        if (current != newest) connection.set_schema_version(plan.name, newest);
        connection.commit();
    } catch (...) {
        roll_back_quietly(connection);
        throw;
    }
}

}  // namespace

void install_schema(Database& db, const SchemaSteps& sqlite, const SchemaSteps& postgres) {
    const SchemaSteps& plan = db.dialect() == Dialect::kSqlite ? sqlite : postgres;
    auto lease = db.connection();
    for (int attempt = 1;; ++attempt) {
        bool raced = false;
        try {
            // Instances starting together may both make the version record; PostgreSQL then
            // fails one of them (already exists, duplicate key, concurrent update) and the
            // next attempt finds it made.
            raced = true;
            lease->prepare_version_record(plan.name);
            raced = false;
            install_once(*lease, plan);
            return;
        } catch (const DatabaseError& error) {
            const bool again = raced || error.kind() != DatabaseError::Kind::kOther;
            if (!again || attempt == kInstallAttempts) throw;
        }
    }
}

std::int64_t unix_millis_now() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string utc_timestamp(std::int64_t unix_millis) {
    const std::time_t seconds = static_cast<std::time_t>(unix_millis / 1000);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

}  // namespace tavora::server

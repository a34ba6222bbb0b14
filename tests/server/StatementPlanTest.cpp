// Every statement the servers run, as the database plans it: on a table that grows with use
// (accounts, reports, counts, events, scores), a statement must find its rows through an index
// that narrows the search to them, never read the whole table or every row of a busy key.
//
// The statements are those that the services actually send while every route is used once,
// recorded on the way to the database with the parameters of their first run; each is then
// planned on the same database (SQLite's EXPLAIN QUERY PLAN, PostgreSQL's EXPLAIN with
// sequential scans priced out, since on a near-empty table it would take one anyway).

#include <gtest/gtest.h>

#include <future>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>

#include "classset/SetFormat.h"
#include "server/account/AccountService.h"
#include "server/account/ClassSetService.h"
#include "server/account/HomeAnnouncement.h"
#include "server/account/Schema.h"
#include "server/common/PostgresConnection.h"
#include "server/common/Router.h"
#include "server/common/SqliteConnection.h"
#include "server/score/Announcements.h"
#include "server/score/Schema.h"
#include "server/score/ScoreService.h"
#include "support/TestStore.h"

namespace tavora::server {
namespace {

using testing::StoreKind;

// The statements seen, each with the parameters of its first run.
struct StatementLog {
    std::mutex mutex;
    std::map<std::string, std::vector<SqlValue>> seen;
};

class RecordingConnection : public Connection {
  public:
    RecordingConnection(std::unique_ptr<Connection> inner, StatementLog& log)
        : inner_(std::move(inner)), log_(log) {}
    Dialect dialect() const override { return inner_->dialect(); }
    using Connection::query;
    Rows query(std::string_view sql, std::span<const SqlValue> params) override {
        {
            std::lock_guard guard(log_.mutex);
            log_.seen.try_emplace(std::string(sql), params.begin(), params.end());
        }
        return inner_->query(sql, params);
    }
    void run_script(std::string_view script) override { inner_->run_script(script); }
    void begin() override { inner_->begin(); }
    int schema_version(const std::string& schema) override {
        return inner_->schema_version(schema);
    }
    void set_schema_version(const std::string& schema, int version) override {
        inner_->set_schema_version(schema, version);
    }
    void prepare_version_record(const std::string& schema) override {
        inner_->prepare_version_record(schema);
    }

  private:
    std::unique_ptr<Connection> inner_;
    StatementLog& log_;
};

// The tables that grow with use, and the constraints that do not narrow a search on them by
// themselves: an action has three values, a range of times holds whatever that time brought
// ("<>" marks a range), and one device's scores grow for as long as it plays.
const std::map<std::string, std::set<std::string>>& growing_tables() {
    static const std::map<std::string, std::set<std::string>> tables = {
        {"users", {}},
        {"password_reset_requests", {}},
        {"devices", {}},
        {"login_history", {}},
        {"sessions", {}},
        {"announcement_answers", {}},
        {"login_failures", {"last_failure_ms<>", "next_try_ms<>"}},
        {"request_events", {"action", "at_ms<>"}},
        {"class_sets", {"withdrawn"}},
        {"class_set_media", {}},
        {"scores", {"hardware_address", "recorded_at<>"}},
    };
    return tables;
}

// One read of a table in a plan: the columns its index search is bounded by, a range marked
// "column<>".
struct TableRead {
    std::string table;
    std::set<std::string> columns;
    bool range = false;  // one of them bounded by <, <=, > or >=
    std::string line;
};

void add_constraints(TableRead& read, const std::string& text) {
    static const std::regex constraint(R"(([a-z_]+)\)*\s*(=|<=|>=|<|>)\s*)");
    for (std::sregex_iterator it(text.begin(), text.end(), constraint), end; it != end; ++it) {
        const bool range = (*it)[2] != "=";
        read.columns.insert((*it)[1].str() + (range ? "<>" : ""));
        read.range = read.range || range;
    }
}

// SQLite: "SCAN t ...", "SEARCH t USING INDEX i (a=? AND b>?)".
std::vector<TableRead> sqlite_reads(const Rows& plan) {
    static const std::regex step(R"(^(SCAN|SEARCH) (\w+)(.*)$)");
    std::vector<TableRead> reads;
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const std::string detail = plan.text(i, 3);
        std::smatch m;
        if (!std::regex_match(detail, m, step)) continue;
        TableRead read{m[2], {}, false, detail};
        const std::string rest = m[3];
        if (m[1] == "SEARCH") {
            const auto open = rest.find('(');
            if (open != std::string::npos) add_constraints(read, rest.substr(open));
        }
        reads.push_back(read);
    }
    return reads;
}

// PostgreSQL: "Seq Scan on t", "Index Scan using i on t" with its "Index Cond: (...)" below;
// for bitmap scans the condition sits on the index scan under the table's heap scan.
std::vector<TableRead> postgres_reads(const Rows& plan) {
    static const std::regex scan(R"(Scan (?:using \w+ )?on (\w+))");
    static const std::regex bitmap_index(R"(Bitmap Index Scan on)");
    std::vector<TableRead> reads;
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const std::string line = plan.text(i, 0);
        std::smatch m;
        if (std::regex_search(line, m, scan) && !std::regex_search(line, bitmap_index)) {
            reads.push_back({m[1], {}, false, line});
        } else if (const auto cond = line.find("Index Cond:");
                   cond != std::string::npos && !reads.empty()) {
            add_constraints(reads.back(), line.substr(cond));
            reads.back().line += " /" + line.substr(cond);
        }
    }
    return reads;
}

// Why the read walks more than it gives, or nothing when it is bounded.
std::optional<std::string> unbounded(const TableRead& read, bool deletes) {
    const auto growing = growing_tables().find(read.table);
    if (growing == growing_tables().end()) return std::nullopt;
    if (read.columns.empty()) return "reads the whole table";
    // Pruning by age deletes what its range visits.
    if (deletes && read.range) return std::nullopt;
    const auto& wide = growing->second;
    for (const auto& constraint : read.columns) {
        // A column listed without "<>" does not narrow whether it is matched or ranged.
        const bool ranged_wide = constraint.ends_with("<>") &&
                                 wide.contains(constraint.substr(0, constraint.size() - 2));
        if (!wide.contains(constraint) && !ranged_wide) return std::nullopt;
    }
    return "its index narrows it only by columns that hold many rows each";
}

class StatementPlanTest : public ::testing::TestWithParam<StoreKind> {
  protected:
    void SetUp() override {
        for (auto* place : {&accounts_, &scores_}) {
            *place = std::make_unique<testing::TestStore>(GetParam(), "plan.db");
            if (!(*place)->available()) GTEST_SKIP() << "PostgreSQL is not installed here";
        }
    }

    std::unique_ptr<Database> open_recording(const testing::TestStore& store) {
        const bool sqlite = GetParam() == StoreKind::kSqlite;
        ConnectionFactory plain =
            sqlite ? sqlite_connector(store.target()) : postgres_connector(store.target());
        return std::make_unique<Database>(
            sqlite ? Dialect::kSqlite : Dialect::kPostgres,
            [this, plain] { return std::make_unique<RecordingConnection>(plain(), log_); }, 2);
    }

    void use_every_account_route(Database& db) {
        account::prepare_schema(db);
        const account::PasswordHasher hasher{account::HashCost::minimal()};
        account::AccountService service(db, hasher, {});
        const auto call = [&](const char* method, const Params& params) {
            service.handle(method, params, "192.0.2.7");
        };
        call("GetAllMessageList", {{"ProductID", "18"}});
        call("UserRegistration", {{"UserName", "mia"},
                                  {"EmailId", ""},
                                  {"Password", "sun&moon=42!"},
                                  {"RoleID", "6"},
                                  {"ProfileImagePath", ""},
                                  {"ProductID", "18"}});
        call("LoginUser", {{"UserName", "mia"}, {"Password", "sun&moon=42!"}});
        call("LoginUser", {{"UserName", "mia"}, {"Password", "wrong"}});
        call("LoginUser", {{"UserName", "nobody"}, {"Password", "wrong"}});
        call("ForgotPassword", {{"UserName", "mia"}});
        call("ForgotPassword", {{"UserName", "nobody"}});
        const Params device = {
            {"ProductId", "18"},          {"DeviceToken", "tok"},    {"UserId", "1"},
            {"OSPlateform", "android"},   {"OSVersion", "14"},       {"AppVersion", "1.0"},
            {"DeviceName", "tab"},        {"Pushbadge", "1"},        {"PushAlert", "1"},
            {"PushSound", "1"},           {"GetScore", "3"},         {"TotalScore", "30"},
            {"PlayedDate", "01-02-2027"}, {"SessionLength", "04:10"}};
        for (const char* report : {"AddAPNSDevice", "AddUserLoginHistory", "AddSessionDetails"})
            call(report, device);
        account::set_home_announcement(db, account::kAnnouncedProduct, "/site/news.html", true);
        call("GetAnnouncement", {{"ProductId", "18"}, {"UserId", "1"}, {"DeviceToken", "tok"}});
        use_every_class_set_route(db, service);
    }

    static void use_every_class_set_route(Database& db, account::AccountService& accounts) {
        account::ClassSetService sets(db, accounts);
        Router router;
        account::mount_class_set_routes(router, sets);
        const auto send = [&](const char* method, const std::string& path, std::string body = {}) {
            HttpRequest request;
            request.method = method;
            request.target = request.path = path;
            request.params = {{"UserName", "mia"}, {"Password", "sun&moon=42!"}};
            request.body = std::move(body);
            request.remote_addr = "192.0.2.7";
            auto answered = std::make_shared<std::promise<std::string>>();
            auto reply = answered->get_future();
            router.dispatch(request, Respond([answered](RoutedReply routed) {
                                answered->set_value(routed.reply.body);
                            }));
            return reply.get();
        };
        classset::SetSentence sentence;
        sentence.text = "I see a dog.";
        for (int i = 0; i < 4; ++i) {
            sentence.tiles.push_back({40 + 120 * i, 60, 100, 64});
            sentence.slots.push_back({40 + 120 * i, 500, 100, 64});
        }
        sentence.subject = {380, 200, 200, 200};
        sentence.speaker = {866, 620, 96, 96};
        sentence.photo.data = "\x89PNG\r\n\x1a\n....";
        sentence.photo.type = classset::MediaType::kPng;
        const std::string body = classset::writePublication({{}, 0, "Week 1", {sentence}});
        const std::string code =
            nlohmann::json::parse(send("POST", "/sets", body)).value("code", "");
        EXPECT_TRUE(classset::isClassCode(code)) << "the set was not published";
        send("POST", "/sets/" + code, body);
        send("GET", "/sets");
        const auto set = classset::readDownload(send("GET", "/sets/" + code));
        if (set.set) send("GET", "/sets/" + code + "/media/" + set.set->sentences[0].photo.id);
        send("GET", "/sets/ZZZZZZ");
        send("POST", "/sets/" + code + "/withdraw");
    }

    void use_every_score_route(Database& db) {
        score::prepare_schema(db);
        score::ScoreService service(db, {});
        const Params report = {{"gamename", "Tavora"}, {"levelsequence", "1"},
                               {"difficulty", "1"},    {"score", "20"},
                               {"totalscore", "30"},   {"hardwareaddress", "02:00:00:00:00:01"},
                               {"timetaken", "95"},    {"livesused", "0"},
                               {"os", "android"}};
        service.handle("Save_Game_Score.aspx", report);
        service.handle("Save_Game_Score.aspx", report);  // the duplicate
        score::set_ticker_text(db, score::kAnnouncedGame, "Hello");
        score::set_popup_url(db, score::kAnnouncedGame, "/well-done.html");
        service.handle("GetCurrentAnnouncement.aspx",
                       {{"game_name", "Tavora"}, {"AppOS", "android"}});
        service.handle("app_PopupAnnouncement.aspx",
                       {{"gamename", "Tavora"}, {"type", "popupurl"}});
    }

    // The plan of every recorded statement that reads or writes rows, against one database.
    void expect_bounded_plans(const testing::TestStore& store, std::set<std::string> tables) {
        const bool sqlite = GetParam() == StoreKind::kSqlite;
        const auto c =
            sqlite ? sqlite_connector(store.target())() : postgres_connector(store.target())();
        if (!sqlite) plan_as_when_busy(*c, tables);
        static const std::regex data_statement(R"(^\s*(SELECT|INSERT|UPDATE|DELETE|WITH)\b)");
        static const std::regex names_table(R"(\b(FROM|INTO|UPDATE)\s+(\w+))");
        int planned = 0;
        std::lock_guard guard(log_.mutex);
        for (const auto& [sql, params] : log_.seen) {
            if (!std::regex_search(sql, data_statement)) continue;
            std::smatch m;
            if (!std::regex_search(sql, m, names_table) || !tables.contains(m[2])) continue;
            const Rows plan = c->query((sqlite ? "EXPLAIN QUERY PLAN " : "EXPLAIN ") + sql, params);
            const bool deletes = sql.starts_with("DELETE");
            ++planned;
            for (const auto& read : sqlite ? sqlite_reads(plan) : postgres_reads(plan))
                if (const auto why = unbounded(read, deletes))
                    ADD_FAILURE() << sql << "\n  " << read.line << ": " << *why;
        }
        EXPECT_GT(planned, 0) << "no statement was recorded";
        log_.seen.clear();
    }

    // PostgreSQL plans by the statistics of each table, which a near-empty one does not have:
    // it is given the rows of a busy hour (many sign-ins and counts, one device's many scores),
    // analysed as the autovacuum would, and told to use a sequential scan only where nothing
    // else serves. (SQLite has no statistics unless ANALYZE runs, which the servers never do.)
    static void plan_as_when_busy(Connection& c, const std::set<std::string>& tables) {
        if (tables.contains("request_events")) {
            c.run_script(
                "INSERT INTO request_events (action, scope_key, at_ms) SELECT action,"
                " 'name ' || g, 1798958125000 + g FROM generate_series(1, 5000) AS g,"
                " (VALUES ('sign-in'), ('registration'), ('password-reset'), ('class-code'))"
                " AS a (action);"
                "INSERT INTO login_failures (scope_key, failures, last_failure_ms, next_try_ms)"
                " SELECT 'name 192.0.2.9 ' || g, 1, 1798958125000 + g, 0"
                " FROM generate_series(1, 5000) AS g;");
        }
        if (tables.contains("scores")) {
            c.run_script(
                "INSERT INTO scores (game_name, level_sequence, difficulty, score, total_score,"
                " hardware_address, time_taken, lives_used, os, recorded_at) SELECT 'Tavora', 1, 1,"
                " g % 30, 30, '02:00:00:00:00:01', g, 0, 'android', 1798958125 + g % 600"
                " FROM generate_series(1, 5000) AS g;");
        }
        c.run_script("ANALYZE; SET enable_seqscan = off;");
    }

    std::unique_ptr<testing::TestStore> accounts_, scores_;
    StatementLog log_;
};

TEST_P(StatementPlanTest, EveryAccountStatementIsBoundedByWhatItFinds) {
    {
        const auto db = open_recording(*accounts_);
        use_every_account_route(*db);
    }
    expect_bounded_plans(
        *accounts_, {"users", "password_reset_requests", "devices", "login_history", "sessions",
                     "announcements", "announcement_answers", "login_failures", "request_events",
                     "class_sets", "class_set_media"});
}

TEST_P(StatementPlanTest, EveryScoreStatementIsBoundedByWhatItFinds) {
    {
        const auto db = open_recording(*scores_);
        use_every_score_route(*db);
    }
    expect_bounded_plans(*scores_, {"scores", "ticker_announcements", "popup_announcements"});
}

// The rule itself: the plans that made sign-ins and score reports slow as the store grew.
TEST(StatementPlanRule, TheFormerSlowPlansAreCaught) {
    const auto read = [](const char* table, std::set<std::string> columns, bool range) {
        return TableRead{table, std::move(columns), range, ""};
    };
    // The prune of old sign-ins, found by action only: every sign-in of the hour.
    EXPECT_TRUE(unbounded(read("request_events", {"action"}, false), true));
    // The duplicate check through the device's rows of the window.
    EXPECT_TRUE(unbounded(read("scores", {"hardware_address", "recorded_at<>"}, true), false));
    EXPECT_TRUE(unbounded(read("users", {}, false), false));
    // What they became, and a search by a key.
    EXPECT_FALSE(unbounded(read("request_events", {"action", "at_ms<>"}, true), true));
    EXPECT_FALSE(unbounded(read("scores", {"hardware_address", "game_name", "os"}, true), false));
    EXPECT_FALSE(
        unbounded(read("request_events", {"action", "scope_key", "at_ms<>"}, true), false));
    EXPECT_FALSE(
        unbounded(read("request_events", {"action", "at_ms"}, false), true));  // one moment
    // A small table of the operator's may be read whole.
    EXPECT_FALSE(unbounded(read("announcements", {}, false), false));
}

INSTANTIATE_TEST_SUITE_P(Stores, StatementPlanTest, testing::kBothStores, testing::store_name);

}  // namespace
}  // namespace tavora::server

// Several server processes on one database answer as one; what was answered "saved" is kept
// when a server is killed under load.

#include <gtest/gtest.h>
#include <httplib.h>
#include <libpq-fe.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>

#include "server/common/UrlCodec.h"
#include "support/PostgresCluster.h"
#include "support/ServerProcess.h"
#include "support/TestStore.h"
#include "support/XmlReply.h"

namespace tavora::server {
namespace {

using testing::parse_xml;
using testing::ServerProcess;
using testing::StoreKind;

constexpr const char* kMethods = "/Product/Vorlo-StaticApps/VorloStaticApps.asmx/";
constexpr const char* kPassword = "sun%26moon%3D42%21";  // sun&moon=42!, encoded

// Each test starts real server processes on the database of its StoreTest and talks to them over
// HTTP, so they share nothing but that store. The tests hold the servers as locals, so these go
// before the fixture's own members.
class ServersOnOneStore : public testing::StoreTest {
  protected:
    std::unique_ptr<ServerProcess> start(const char* binary) {
        // Port 0 lets the system choose a free port, so several servers can run side by side;
        // get() asks server.port() for the one in use.
        auto server = std::make_unique<ServerProcess>(
            binary,
            std::vector<std::string>{"--listen", "127.0.0.1:0", "--db", store_->target(),
                                     "--db-pool", "4"},
            logs_.file("server" + std::to_string(++started_) + ".log"));
        // EXPECT, since an ASSERT cannot be used in a function that returns a value; a failed
        // start is reported with the server's stderr and the test goes on.
        EXPECT_TRUE(server->wait_until_ready()) << server->stderr_text();
        return server;
    }
    // A new client for each request keeps the call free of shared state, so many threads may use
    // it at once. The result is false when no reply came at all.
    static httplib::Result get(const ServerProcess& server, const std::string& target) {
        httplib::Client client("127.0.0.1", server.port());
        client.set_read_timeout(60, 0);
        return client.Get(target.c_str());
    }
    // The status is not looked at: an error reply gives its body too, and only a missing reply
    // gives the placeholder.
    static std::string body(const ServerProcess& server, const std::string& target) {
        const auto result = get(server, target);
        return result ? result->body : std::string("<no reply>");
    }
    static std::string registration(const std::string& name) {
        return std::string(kMethods) + "UserRegistration?UserName=" + name +
               "&EmailId=&Password=" + kPassword + "&RoleID=6&ProfileImagePath=&ProductID=18";
    }
    // Both arguments go into the URL as they stand, so the caller encodes them first; the wrong
    // guesses below end in %21 for that reason.
    static std::string login(const std::string& name, const std::string& password = kPassword) {
        return std::string(kMethods) + "LoginUser?UserName=" + name + "&Password=" + password;
    }

    testing::TempDirectory logs_;
    int started_ = 0;
};

// A suite of its own, though empty, so that it can be instantiated on Postgres alone while
// KilledUnderLoad runs on both stores.
class TwoInstancesOnPostgres : public ServersOnOneStore {};

TEST_P(TwoInstancesOnPostgres, AUserRegisteredThroughOneSignsInThroughTheOther) {
    auto first = start(TAVORA_SERVER_BINARY);
    auto second = start(TAVORA_SERVER_BINARY);
    const std::string id = parse_xml(body(*first, registration("mia"))).root().text().get();
    ASSERT_GT(std::stoll(id), 0);
    // The name was registered as "mia", so this also checks that sign-in ignores case.
    EXPECT_EQ(parse_xml(body(*second, login("MIA"))).first_child_user_id(), id);
}

TEST_P(TwoInstancesOnPostgres, FailedSignInsThroughBothReachTheThrottle) {
    auto first = start(TAVORA_SERVER_BINARY);
    auto second = start(TAVORA_SERVER_BINARY);
    body(*first, registration("mia"));
    // Six wrong tries, three through each server: a count kept inside one process would see only
    // half of them.
    for (int i = 0; i < 3; ++i) {
        body(*first, login("mia", "wrong-1%21"));
        body(*second, login("mia", "wrong-1%21"));
    }
    // The password is right this time, so the 0 has to come from the counted failures, whichever
    // server is asked.
    EXPECT_EQ(parse_xml(body(*first, login("mia"))).first_child_user_id(), "0");
    EXPECT_EQ(parse_xml(body(*second, login("mia"))).first_child_user_id(), "0");
}

TEST_P(TwoInstancesOnPostgres, ConcurrentRegistrationsOfOneNameGiveOneAccount) {
    auto first = start(TAVORA_SERVER_BINARY);
    auto second = start(TAVORA_SERVER_BINARY);
    std::atomic<int> accepted{0};
    std::vector<std::thread> threads;
    // i % 2 picks the server and i % 3 the spelling: "LEO" goes out for 0, 3, 6, 9, 12 and 15,
    // three times to each server, so both spellings race on both.
    for (int i = 0; i < 16; ++i)
        threads.emplace_back([&, i] {
            const auto reply =
                parse_xml(body(i % 2 ? *first : *second, registration(i % 3 ? "Leo" : "LEO")));
            // An accepted registration answers with an int element as its root; other replies are
            // not counted.
            if (std::string(reply.root().name()) == "int") ++accepted;
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(db_->query("SELECT count(*) FROM users").integer(0, 0), 1);
}

// A database whose default isolation is SERIALIZABLE: the writers' transactions still run as
// they were written to, and wrong guesses from two instances at once are all answered (the
// throttle's rows are the hottest there are), none with the service's trouble reply.
TEST_P(TwoInstancesOnPostgres, ASerializableDatabaseAnswersEveryGuessOfTwoInstances) {
    const std::string name = db_->query("SELECT current_database()").text(0, 0);
    // The new default holds only for sessions opened afterwards, so the connection pool below and
    // both servers are opened after this line.
    db_->query("ALTER DATABASE \"" + name +
               "\" SET default_transaction_isolation = 'serializable'");
    const auto db = store_->open(2);
    EXPECT_EQ(db->query("SHOW transaction_isolation").text(0, 0), "serializable");
    EXPECT_EQ(
        db->write([](Connection& c) { return c.query("SHOW transaction_isolation").text(0, 0); }),
        "read committed");
    auto first = start(TAVORA_SERVER_BINARY);
    auto second = start(TAVORA_SERVER_BINARY);
    body(*first, registration("mia"));
    std::atomic<int> answered{0}, troubled{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 24; ++i)
        threads.emplace_back([&, i] {
            // Odd rounds guess at "mia", 120 tries on one name from all threads; even rounds use a
            // name that belongs to the thread.
            for (int j = 0; j < 10; ++j) {
                const auto result =
                    get(i % 2 ? *first : *second, login(j % 2 ? "mia" : "leo" + std::to_string(i),
                                                        "wrong-" + std::to_string(j) + "%21"));
                // A lost reply is not counted, so it shows as a total below 24 * 10 = 240.
                if (!result) continue;
                ++answered;
                if (result->status != 200) ++troubled;
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(answered, 240);
    EXPECT_EQ(troubled, 0);
}

TEST_P(TwoInstancesOnPostgres, IdsComeFromOneSequence) {
    auto first = start(TAVORA_SCORE_SERVER_BINARY);
    auto second = start(TAVORA_SCORE_SERVER_BINARY);
    const std::string round =
        "/Save_Game_Score.aspx?os=android&gamename=Tavora&levelsequence=1&difficulty=1&score=3"
        "&totalscore=30&hardwareaddress=null&timetaken=99&livesused=0";
    std::set<std::string> ids;
    for (int i = 0; i < 10; ++i)
        ids.insert(parse_query(body(i % 2 ? *first : *second, round))[0].second);
    EXPECT_EQ(ids.size(), 10u);
    // One -1 or 0 among the ids would still leave ten different values, so the size alone would
    // not show it.
    EXPECT_EQ(ids.count("-1") + ids.count("0"), 0u);
}

// An operator's change reaches every instance at its next request.
TEST_P(TwoInstancesOnPostgres, AnOperatorsTickerLineIsServedByEveryInstance) {
    auto first = start(TAVORA_SCORE_SERVER_BINARY);
    auto second = start(TAVORA_SCORE_SERVER_BINARY);
    // The command runs while both servers are already up, so they cannot have read the line at
    // their start.
    ServerProcess command(TAVORA_SCORE_SERVER_BINARY,
                          {"announce", "--db", store_->target(), "Ten new pictures & more"},
                          logs_.file("command.log"));
    ASSERT_EQ(command.wait_for_exit(), 0) << command.stderr_text();
    const std::string ask =
        "/GetCurrentAnnouncement.aspx?hardwareaddress=null&game_name=Tavora&version=1.1.1"
        "&apptype=free&AppOS=android";
    for (const ServerProcess* server : {first.get(), second.get()}) {
        const auto variables = parse_query(body(*server, ask));
        ASSERT_FALSE(variables.empty());
        EXPECT_EQ(variables[0].second, "Ten new pictures & more");
    }
}

// The health route asks the database, and a server whose database comes back recovers.
TEST_P(TwoInstancesOnPostgres, HealthFollowsTheDatabase) {
    auto server = start(TAVORA_SCORE_SERVER_BINARY);
    EXPECT_EQ(body(*server, "/healthz"), "ok\n");
    const std::string target = store_->target();
    const std::string name = target.substr(target.rfind('/') + 1);
    // The same server address with the postgres database in place of the test's own: Postgres does
    // not let a session disallow connections to the database it is in.
    const std::string admin = target.substr(0, target.rfind('/') + 1) + "postgres";
    const auto run = [&](const std::string& sql) {
        PGconn* c = PQconnectdb(admin.c_str());
        PQclear(PQexec(c, sql.c_str()));
        PQfinish(c);
    };
    // New connections are barred before the open ones are ended; the other way round, the server
    // could reconnect in between.
    run("ALTER DATABASE " + name + " ALLOW_CONNECTIONS false");
    run("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '" + name + "'");
    const auto down = get(*server, "/healthz");
    ASSERT_TRUE(down);
    EXPECT_EQ(down->status, 503);
    run("ALTER DATABASE " + name + " ALLOW_CONNECTIONS true");
    // The same process answers again at the first request, without a restart or a retry.
    EXPECT_EQ(body(*server, "/healthz"), "ok\n");
}

INSTANTIATE_TEST_SUITE_P(Stores, TwoInstancesOnPostgres, ::testing::Values(StoreKind::kPostgres),
                         testing::store_name);

class KilledUnderLoad : public ServersOnOneStore {};

// Every reply that said "saved" names a row that is there after the server was killed.
TEST_P(KilledUnderLoad, EverySavedReplyHasItsRow) {
    auto server = start(TAVORA_SCORE_SERVER_BINARY);
    std::mutex mutex;
    std::vector<std::int64_t> saved;
    std::atomic<bool> killed{false};
    std::vector<std::thread> clients;
    for (int c = 0; c < 8; ++c)
        clients.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", server->port());
            client.set_read_timeout(10, 0);
            // Clients keep sending through the kill; requests that fail then are skipped until the
            // flag ends the loop.
            for (int i = 0; !killed; ++i) {
                const auto result =
                    client.Get("/Save_Game_Score.aspx?os=android&gamename=Tavora&levelsequence=" +
                               std::to_string(c) +
                               "&difficulty=1&score=3&totalscore=30&hardwareaddress=null"
                               "&timetaken=" +
                               std::to_string(i) + "&livesused=0");
                // Without a reply the report may or may not have been stored, so it proves nothing
                // either way.
                if (!result) continue;
                const auto variables = parse_query(result->body);
                if (variables.size() < 2 || variables[1].second != "saved") continue;
                std::lock_guard guard(mutex);
                saved.push_back(std::stoll(variables[0].second));
            }
        });
    // A server that saves nothing must not hold the test for ever.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    // The lock is taken after the sleep and released at the end of each turn, so the clients can
    // add their ids meanwhile.
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::lock_guard guard(mutex);
        if (saved.size() >= 400) break;
        if (std::chrono::steady_clock::now() > give_up) {
            ADD_FAILURE() << "only " << saved.size() << " reports were saved";
            break;
        }
    }
    // The kill comes before the flag, so that it strikes while requests are under way.
    server->kill_hard();
    killed = true;
    for (auto& t : clients) t.join();

    const auto db = store_->open(1);
    std::set<std::int64_t> rows;
    const Rows ids = db->query("SELECT id FROM scores");
    for (std::size_t r = 0; r < ids.size(); ++r) rows.insert(ids.integer(r, 0));
    std::size_t missing = 0;
    // The comparison adds 1 for each id that has no row.
    for (const auto id : saved) missing += rows.count(id) == 0;
    EXPECT_EQ(missing, 0u) << "of " << saved.size() << " saved replies";
    // There may be more rows than replies, as the kill can cut off a reply after its row was
    // stored. Fewer would mean that two replies named the same id, which the count of missing ones
    // cannot show.
    EXPECT_GE(rows.size(), saved.size());
}

INSTANTIATE_TEST_SUITE_P(Stores, KilledUnderLoad, testing::kBothStores, testing::store_name);

}  // namespace
}  // namespace tavora::server

// The operator's announcement commands: what they accept, and that a running server serves what
// they set.

#include <gtest/gtest.h>
#include <httplib.h>

#include "server/common/AnnouncementChecks.h"
#include "server/common/UrlCodec.h"
#include "support/ServerProcess.h"
#include "support/TempDirectory.h"
#include "support/XmlReply.h"

namespace tavora::server {
namespace {

using testing::ServerProcess;
using testing::TempDirectory;

// Both checks return something that tests true when the value is refused and false when it is
// accepted, so EXPECT_FALSE here means "allowed".
TEST(AnnouncementChecksTest, TickerLinesAreOneReadableLineThatIsNotZero) {
    // A zero inside the text does no harm: "10 new sentences" contains one and "0 apples" starts
    // with one, but neither is zero as a whole.
    for (const std::string ok :
         {"Hello!", "Neue Sätze sind da: 30 Bilder", "10 new sentences", "0 apples"})
        EXPECT_FALSE(check_ticker_text(ok)) << ok;
    // Zero is refused in several spellings, padded, signed or with decimals, because a server with
    // no announcement answers "0". The bytes \xff\xfe are not valid UTF-8, and the last entry is
    // one character over the limit.
    for (const std::string& bad :
         std::vector<std::string>{"", "   ", "0", " 0.0 ", "-0", "two\nlines", "tab\there",
                                  "\xff\xfe", std::string(kMaxTickerCharacters + 1, 'a')})
        EXPECT_TRUE(check_ticker_text(bad)) << bad;
    // The limit is inclusive: exactly kMaxTickerCharacters passes, one more fails above.
    EXPECT_FALSE(check_ticker_text(std::string(kMaxTickerCharacters, 'a')));
}

TEST(AnnouncementChecksTest, PagesAreWebAddressesOrPathsOfTheServer) {
    // The scheme is matched without regard to case, and a path may carry a query string.
    for (const std::string ok : {"http://example.org/", "https://example.org/summer.html",
                                 "HTTPS://Example.org", "/well-done.html", "/site/news.html?x=1"})
        EXPECT_FALSE(check_page_address(ok)) << ok;
    for (const std::string bad :
         {"", "/", "//evil.example/", "javascript:alert(1)", "file:///etc/passwd",
          "ftp://example.org/", "http://", "https:///x", "http://a b/", "news.html", "http://x/\n"})
        EXPECT_TRUE(check_page_address(bad)) << bad;
}

// The commands and the server are separate processes that meet only in the database file given
// with --db. Each test gets its own fixture object, so no announcement carries over from one test
// to the next.
class AnnouncementCommandTest : public ::testing::Test {
  protected:
    // Runs the binary with these arguments to its end; its exit code.
    int run(const char* binary, const std::vector<std::string>& args) {
        ServerProcess command(binary, args, dir_.file("command.log"));
        last_output_ = "";
        // The output is collected only after the exit, so it holds everything the command printed.
        const int code = command.wait_for_exit();
        last_output_ = command.stdout_text() + command.stderr_text();
        return code;
    }
    // Port 0 lets the system pick a free port, so callers must ask server->port() for the real
    // one. The readiness check is an EXPECT because gtest's ASSERT macros need a function
    // returning void.
    std::unique_ptr<ServerProcess> serve(const char* binary, const std::string& db) {
        auto server = std::make_unique<ServerProcess>(
            binary, std::vector<std::string>{"--listen", "127.0.0.1:0", "--db", db},
            dir_.file("server.log"));
        EXPECT_TRUE(server->wait_until_ready()) << server->stderr_text();
        return server;
    }
    // Returns the body whatever the HTTP status. A failed connection or timeout gives "<no
    // reply>", which then shows up in the failed comparison.
    static std::string get(const ServerProcess& server, const std::string& target) {
        httplib::Client client("127.0.0.1", server.port());
        client.set_read_timeout(60, 0);
        const auto result = client.Get(target.c_str());
        return result ? result->body : std::string("<no reply>");
    }
    // The first pair with the name wins. "<absent>" keeps a missing variable apart from one sent
    // with an empty value.
    static std::string variable(const std::string& reply, const std::string& name) {
        for (auto& [n, v] : parse_query(reply))
            if (n == name) return v;
        return "<absent>";
    }
    // As a fixture member it outlives the server held by a test body, so the directory is still
    // there while that server shuts down.
    TempDirectory dir_;
    std::string last_output_;
};

constexpr const char* kTicker =
    "/GetCurrentAnnouncement.aspx?hardwareaddress=null&game_name=Tavora&version=1.1.1&apptype=free&"
    "AppOS=android";
constexpr const char* kPopup =
    "/app_PopupAnnouncement.aspx?gamename=Tavora&type=popupurl&hardwareaddress=null&userid=0";

// The server is started first and never restarted, so every change below must reach it while it
// runs.
TEST_F(AnnouncementCommandTest, TheScoreServerServesTheTickerAndPageTheOperatorSets) {
    const std::string db = dir_.file("scores.db");
    auto server = serve(TAVORA_SCORE_SERVER_BINARY, db);
    const std::string self = "http://127.0.0.1:" + std::to_string(server->port());

    ASSERT_EQ(run(TAVORA_SCORE_SERVER_BINARY, {"announce", "--db", db, "Ten new pictures today!"}),
              0)
        << last_output_;
    EXPECT_EQ(variable(get(*server, kTicker), "announcement"), "Ten new pictures today!");
    ASSERT_EQ(run(TAVORA_SCORE_SERVER_BINARY, {"popup", "--db", db, "/well-done.html"}), 0)
        << last_output_;
    // A path is served as a full address on the server's own host and port, while the complete
    // address further down comes back unchanged.
    EXPECT_EQ(variable(get(*server, kPopup), "aurl"), self + "/well-done.html");
    ASSERT_EQ(
        run(TAVORA_SCORE_SERVER_BINARY, {"popup", "--db", db, "https://example.org/summer.html"}),
        0);
    EXPECT_EQ(variable(get(*server, kPopup), "aurl"), "https://example.org/summer.html");

    // A refused value changes nothing.
    EXPECT_EQ(run(TAVORA_SCORE_SERVER_BINARY, {"popup", "--db", db, "javascript:alert(1)"}), 2);
    EXPECT_EQ(run(TAVORA_SCORE_SERVER_BINARY, {"announce", "--db", db, "0"}), 2);
    EXPECT_EQ(variable(get(*server, kPopup), "aurl"), "https://example.org/summer.html");
    EXPECT_EQ(variable(get(*server, kTicker), "announcement"), "Ten new pictures today!");

    // Clearing takes the place of a value on the command line, and both replies then carry "0"
    // instead of leaving the variable out.
    ASSERT_EQ(run(TAVORA_SCORE_SERVER_BINARY, {"announce", "--db", db, "--clear"}), 0);
    ASSERT_EQ(run(TAVORA_SCORE_SERVER_BINARY, {"popup", "--db", db, "--clear"}), 0);
    EXPECT_EQ(variable(get(*server, kTicker), "announcement"), "0");
    EXPECT_EQ(variable(get(*server, kPopup), "aurl"), "0");
    EXPECT_EQ(server->stop(), 0);
}

TEST_F(AnnouncementCommandTest, TheAccountServiceServesTheHomePageTheOperatorSets) {
    const std::string db = dir_.file("accounts.db");
    const std::string ask =
        "/Product/Vorlo-StaticApps/VorloStaticApps.asmx/"
        "GetAnnouncement?ProductId=18&UserId=1&DeviceToken=d";
    // Set before the server ever ran: the command makes the database.
    ASSERT_EQ(
        run(TAVORA_SERVER_BINARY, {"announce", "--db", db, "https://example.org/summer.html"}), 0)
        << last_output_;
    auto server = serve(TAVORA_SERVER_BINARY, db);
    EXPECT_EQ(testing::parse_xml(get(*server, ask)).text("URL"), "https://example.org/summer.html");
    ASSERT_EQ(run(TAVORA_SERVER_BINARY, {"announce", "--db", db, "--clear"}), 0);
    // Well-formedness is asserted first, so that a broken reply cannot pass for one that merely
    // lacks a URL element.
    const auto none = testing::parse_xml(get(*server, ask));
    ASSERT_TRUE(none.well_formed);
    EXPECT_FALSE(none.root().child("URL"));
    EXPECT_EQ(server->stop(), 0);
}

// With --once each user is answered the page the first time it asks; a new page is news again.
TEST_F(AnnouncementCommandTest, AHomePageSetOnceIsAnsweredToEachUserOnce) {
    const std::string db = dir_.file("accounts.db");
    const std::string ask =
        "/Product/Vorlo-StaticApps/VorloStaticApps.asmx/GetAnnouncement?ProductId=18";
    ASSERT_EQ(run(TAVORA_SERVER_BINARY, {"announce", "--db", db, "--once", "/site/news.html"}), 0)
        << last_output_;
    auto server = serve(TAVORA_SERVER_BINARY, db);
    // Every call is a real request and may use up the one answer, so the order and number of the
    // calls below matter.
    const auto url = [&](const std::string& who) {
        return testing::parse_xml(get(*server, ask + who)).text("URL");
    };
    const std::string page =
        "http://127.0.0.1:" + std::to_string(server->port()) + "/site/news.html";
    EXPECT_EQ(url("&UserId=7&DeviceToken=tablet"), page);
    EXPECT_EQ(url("&UserId=7&DeviceToken=tablet"), "");
    EXPECT_EQ(url("&UserId=7&DeviceToken=phone"), "");  // the same child elsewhere
    // The tablet was already used by user 7, but for a signed-in user only the user id counts.
    EXPECT_EQ(url("&UserId=8&DeviceToken=tablet"), page);
    // Answers given to users 7 and 8 on this tablet do not use up the one for the device itself.
    EXPECT_EQ(url("&UserId=0&DeviceToken=tablet"), page);  // not signed in: the device counts
    EXPECT_EQ(url("&UserId=0&DeviceToken=tablet"), "");
    // User 7 has had its answer for the earlier page, yet gets this one.
    ASSERT_EQ(run(TAVORA_SERVER_BINARY, {"announce", "--db", db, "--once", "/site/"}), 0);
    EXPECT_EQ(url("&UserId=7&DeviceToken=tablet"),
              "http://127.0.0.1:" + std::to_string(server->port()) + "/site/");
    // Without --once every request is answered, as before.
    ASSERT_EQ(run(TAVORA_SERVER_BINARY, {"announce", "--db", db, "/site/news.html"}), 0);
    EXPECT_EQ(url("&UserId=7&DeviceToken=tablet"), page);
    EXPECT_EQ(url("&UserId=7&DeviceToken=tablet"), page);
    EXPECT_EQ(server->stop(), 0);
}

TEST_F(AnnouncementCommandTest, AMalformedCommandLineIsRefusedWithItsUsage) {
    const std::string db = dir_.file("scores.db");
    // In order: no text, text together with --clear, two texts, --db without its value, an unknown
    // option, and --once, which popup does not take though the account service's announce does.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"announce", "--db", db},
                                                 {"announce", "--db", db, "Hi", "--clear"},
                                                 {"announce", "--db", db, "Hi", "there"},
                                                 {"announce", "--db"},
                                                 {"popup", "--db", db, "--colour", "x"},
                                                 {"popup", "--db", db, "--once", "/x.html"}}) {
        EXPECT_EQ(run(TAVORA_SCORE_SERVER_BINARY, args), 2) << args.back();
        EXPECT_NE(last_output_.find("usage:"), std::string::npos) << last_output_;
    }
    // Help is a success, not a refusal, and needs no --db.
    EXPECT_EQ(run(TAVORA_SCORE_SERVER_BINARY, {"announce", "--help"}), 0);
}

}  // namespace
}  // namespace tavora::server

// tavora-server as scripts and the game run it: a real process on a free loopback port.

#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/socket.h>

#include <fstream>

#include "support/ServerProcess.h"
#include "support/TempDirectory.h"
#include "support/XmlReply.h"

namespace tavora::server {
namespace {

using testing::parse_xml;
using testing::ServerProcess;
using testing::TempDirectory;

// The path in front of each method name in these requests.
constexpr const char* kMethods = "/Product/Vorlo-StaticApps/VorloStaticApps.asmx/";

// RFC 3986 percent-encoding, written out here so the test does not trust the server's own.
std::string encode(const std::string& text) {
    std::string out;
    // The unsigned type matters: a negative char is not a valid argument for isalnum, and it would
    // print as more than two hex digits. As UTF-8, ë becomes %C3%AB.
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            // Room for the percent sign, two digits and the closing null.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

// Each test gets its own folder for the database and the log. The servers are locals of the test
// bodies, so they are gone before dir_ is destroyed.
class AccountBinaryTest : public ::testing::Test {
  protected:
    // Returns without waiting for the server to be ready, which lets the tests of failing starts
    // look at the exit code and the error text.
    std::unique_ptr<ServerProcess> start(const std::vector<std::string>& args) {
        return std::make_unique<ServerProcess>(TAVORA_SERVER_BINARY, args, dir_.file("stderr.log"));
    }
    // Port 0 has the system choose a free port, so tests can run side by side; the real one is
    // read from the server afterwards. The check is an EXPECT because an ASSERT cannot be used in
    // a function that returns a value.
    std::unique_ptr<ServerProcess> start_ready() {
        auto server = start({"--listen", "127.0.0.1:0", "--db", dir_.file("accounts.db")});
        EXPECT_TRUE(server->wait_until_ready()) << server->stderr_text();
        return server;
    }
    // The result is false when no reply came, so callers assert it before they read from it. The
    // wait of sixty seconds keeps a slow reply from looking like a missing one.
    httplib::Result get(const ServerProcess& server, const std::string& target) {
        httplib::Client client("127.0.0.1", server.port());
        client.set_read_timeout(60, 0);
        return client.Get(target.c_str());
    }
    TempDirectory dir_;
};

TEST_F(AccountBinaryTest, PrintsTheRealPortAndStopsCleanlyOnSigterm) {
    auto server = start_ready();
    ASSERT_GT(server->port(), 0);
    // Standard output must hold exactly this one line, from which a script can read the port that
    // was chosen.
    EXPECT_EQ(server->stdout_text(),
              "listening on http://127.0.0.1:" + std::to_string(server->port()) + "\n");
    const auto health = get(*server, "/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    const auto checked = get(*server, "/healthz");
    ASSERT_TRUE(checked);
    EXPECT_EQ(checked->body, "ok\n");
    EXPECT_EQ(server->stop(), 0);
}

TEST_F(AccountBinaryTest, AwkwardNamesAndPasswordsSurviveTheQueryString) {
    auto server = start_ready();
    // Sent unencoded, the ampersand, equals sign, plus and hash would split the query, turn into a
    // space or end it. The letters outside ASCII check that UTF-8 bytes come through whole.
    const std::string name = "Zoë & Bob = +1 #2";
    const std::string password = "a&b=c+d#e f ğ 9!";
    const auto registered =
        get(*server, std::string(kMethods) + "UserRegistration?UserName=" + encode(name) +
                         "&EmailId=&Password=" + encode(password) +
                         "&RoleID=6&ProfileImagePath=&ProductID=18");
    ASSERT_TRUE(registered);
    const auto id = std::string(parse_xml(registered->body).root().text().get());
    ASSERT_GT(std::stoll(id), 0) << registered->body;
    EXPECT_EQ(registered->get_header_value("Content-Type"), "text/xml; charset=utf-8");

    const auto logged_in =
        get(*server, std::string(kMethods) + "LoginUser?UserName=" + encode(name) +
                         "&Password=" + encode(password));
    ASSERT_TRUE(logged_in);
    EXPECT_EQ(parse_xml(logged_in->body).first_child_user_id(), id);
    // One added space at the end must make the password wrong, which shows that the value is not
    // trimmed on its way. A failed login carries the user id 0.
    const auto wrong = get(*server, std::string(kMethods) + "LoginUser?UserName=" + encode(name) +
                                        "&Password=" + encode(password + " "));
    ASSERT_TRUE(wrong);
    EXPECT_EQ(parse_xml(wrong->body).first_child_user_id(), "0");
}

TEST_F(AccountBinaryTest, TheAccessLogNeverHoldsAPassword) {
    auto server = start_ready();
    // The dollar sign is sent as %24, so the word is spelled differently in raw and encoded form.
    // The part "ecret" is the same in both, and the search below uses it to catch either.
    const std::string password = "Very$ecret-42";
    get(*server, std::string(kMethods) + "UserRegistration?UserName=mia&EmailId=&Password=" +
                     encode(password) + "&RoleID=6&ProfileImagePath=&ProductID=18");
    get(*server, std::string(kMethods) + "LoginUser?UserName=mia&Password=" + encode(password));
    get(*server,
        std::string(kMethods) + "LoginUser?UserName=mia&Password=" + encode("wrong " + password));
    // The log is read only after the process has ended, so no later line can be missed.
    server->stop();
    const std::string log = server->stderr_text();
    // Proves that the logins were logged at all; without it an empty log would pass the next
    // check.
    EXPECT_NE(log.find("LoginUser?UserName=mia&Password=***"), std::string::npos) << log;
    EXPECT_EQ(log.find("ecret"), std::string::npos) << log;
}

// The server listens on port 0, so the announcement's address must be built from the port it
// really got, and the page it points to must exist on the same server.
TEST_F(AccountBinaryTest, ServesTheSiteAndAnAbsoluteAnnouncement) {
    auto server = start_ready();
    const auto site = get(*server, "/site/");
    ASSERT_TRUE(site);
    EXPECT_EQ(site->status, 200);
    EXPECT_NE(site->body.find("Tavora"), std::string::npos);
    const auto announcement =
        get(*server, std::string(kMethods) + "GetAnnouncement?ProductId=18&UserId=1&DeviceToken=d");
    ASSERT_TRUE(announcement);
    const std::string url = parse_xml(announcement->body).text("URL");
    EXPECT_EQ(url, "http://127.0.0.1:" + std::to_string(server->port()) + "/site/news.html");
    const auto news = get(*server, "/site/news.html");
    ASSERT_TRUE(news);
    EXPECT_EQ(news->status, 200);
}

TEST_F(AccountBinaryTest, UnknownMethodIsAnXml404) {
    auto server = start_ready();
    const auto reply = get(*server, std::string(kMethods) + "NoSuchMethod?x=1");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 404);
    EXPECT_TRUE(parse_xml(reply->body).well_formed);
    EXPECT_EQ(parse_xml(reply->body).message_type(), "E");
}

// The second server has a database file of its own, which leaves the port as the only thing the
// two can clash over.
TEST_F(AccountBinaryTest, APortInUseIsExplainedWithAFailingExitCode) {
    auto first = start_ready();
    auto second = start(
        {"--listen", "127.0.0.1:" + std::to_string(first->port()), "--db", dir_.file("other.db")});
    EXPECT_FALSE(second->wait_until_ready());
    EXPECT_NE(second->wait_for_exit(), 0);
    const std::string err = second->stderr_text();
    EXPECT_NE(err.find("cannot listen on 127.0.0.1:" + std::to_string(first->port())),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("in use"), std::string::npos) << err;
}

// Three ways to fail: a path below a plain file, a folder in place of a file, and a file of 4096
// bytes that is no database. The message must name the path, and the exit code is 1, while a bad
// command line gives 2.
TEST_F(AccountBinaryTest, ADatabaseThatCannotBeOpenedIsExplainedWithAFailingExitCode) {
    const std::string not_a_folder = dir_.file("plain-file");
    std::ofstream(not_a_folder) << "x";
    const std::string not_a_database = dir_.file("garbage.db");
    std::ofstream(not_a_database) << std::string(4096, 'g');
    for (const std::string& path : {not_a_folder + "/accounts.db", dir_.path(), not_a_database}) {
        auto server = start({"--listen", "127.0.0.1:0", "--db", path});
        EXPECT_FALSE(server->wait_until_ready());
        EXPECT_EQ(server->wait_for_exit(), 1) << path;
        EXPECT_NE(server->stderr_text().find("cannot open the database " + path), std::string::npos)
            << server->stderr_text();
    }
}

// The message has to name the expected HOST:PORT form. Asking for help is no error, so it exits
// with 0.
TEST_F(AccountBinaryTest, ABadCommandLineIsExplainedAndHelpIsOffered) {
    auto bad = start({"--listen", "nowhere"});
    EXPECT_EQ(bad->wait_for_exit(), 2);
    EXPECT_NE(bad->stderr_text().find("HOST:PORT"), std::string::npos);
    auto help = start({"--help"});
    EXPECT_EQ(help->wait_for_exit(), 0);
}

// No route reads a request body, so none may make the server hold a large one.
TEST_F(AccountBinaryTest, ALargeRequestBodyIsRefusedNotHeld) {
    auto server = start_ready();
    httplib::Client client("127.0.0.1", server->port());
    const auto posted = client.Post("/health", std::string(2 * 1024 * 1024, 'x'), "text/plain");
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->status, 413);
    const auto health = get(*server, "/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
}

TEST_F(AccountBinaryTest, TheDefaultDatabaseLivesInTheUsersDataFolder) {
    const std::string data_home = dir_.file("data");
    // The variable must be set before the start, since a child process takes over the environment
    // at that moment. It is removed straight after, so that servers started by later tests do not
    // see it.
    setenv("XDG_DATA_HOME", data_home.c_str(), 1);
    auto server = start({"--listen", "127.0.0.1:0"});
    unsetenv("XDG_DATA_HOME");
    ASSERT_TRUE(server->wait_until_ready()) << server->stderr_text();
    server->stop();
    // The test never makes the tavora folder, so the server has to create it together with the
    // file.
    EXPECT_TRUE(std::ifstream(data_home + "/tavora/accounts.db").good());
}

}  // namespace
}  // namespace tavora::server

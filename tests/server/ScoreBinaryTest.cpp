// tavora-score-server as a real process on a free loopback port.

#include <gtest/gtest.h>
#include <httplib.h>

#include "server/common/UrlCodec.h"
#include "support/ServerProcess.h"
#include "support/TempDirectory.h"

namespace tavora::server {
namespace {

using testing::ServerProcess;
using testing::TempDirectory;

// Runs the score server's binary as a child process and checks what only a real start can show:
// the pages over HTTP, the address it gives for itself, its exit code and its message when the
// port is taken. Each test starts a server with its database in the fixture's directory and waits
// until it is ready, since the port is not known before that.
class ScoreBinaryTest : public ::testing::Test {
  protected:
    std::unique_ptr<ServerProcess> start(const std::vector<std::string>& args) {
        // Servers started here share one log name, so a test that needs a second server gives that
        // one its own file.
        return std::make_unique<ServerProcess>(TAVORA_SCORE_SERVER_BINARY, args,
                                               dir_.file("stderr.log"));
    }
    std::string get_body(const ServerProcess& server, const std::string& target) {
        httplib::Client client("127.0.0.1", server.port());
        client.set_read_timeout(60, 0);
        const auto result = client.Get(target.c_str());
        return result ? result->body : std::string("<no reply>");
    }
    // Servers are locals of the test bodies, so they are gone before the directory with their
    // databases and logs is destroyed.
    TempDirectory dir_;
};

TEST_F(ScoreBinaryTest, SavesScoresAndGivesAnnouncementsOverHttp) {
    auto server = start({"--listen", "127.0.0.1:0", "--db", dir_.file("scores.db")});
    ASSERT_TRUE(server->wait_until_ready()) << server->stderr_text();
    const std::string saved =
        get_body(*server,
                 "/Save_Game_Score.aspx?os=android&gamename=Tavora&levelsequence=1&difficulty=1"
                 "&score=3&totalscore=30&hardwareaddress=null&timetaken=99&livesused=0");
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(saved.rfind("score=", 0), 0u) << saved;
    EXPECT_GT(std::stoll(parse_query(saved).front().second), 0);

    const auto ticker =
        parse_query(get_body(*server,
                             "/GetCurrentAnnouncement.aspx?hardwareaddress=null&game_name=Tavora&"
                             "version=1.1.1&apptype=free&AppOS=android"));
    ASSERT_FALSE(ticker.empty());
    EXPECT_EQ(ticker.front().first, "announcement");

    const auto popup = parse_query(get_body(
        *server,
        "/app_PopupAnnouncement.aspx?gamename=Tavora&type=popupurl&hardwareaddress=null&userid=0"));
    ASSERT_FALSE(popup.empty());
    const std::string page =
        "http://127.0.0.1:" + std::to_string(server->port()) + "/well-done.html";
    EXPECT_EQ(popup.front().second, page);
    EXPECT_NE(get_body(*server, "/well-done.html").find("You finished a round"), std::string::npos);
    EXPECT_NE(get_body(*server, "/favicon.svg").find("<svg"), std::string::npos);
    EXPECT_EQ(server->stop(), 0);
}

TEST_F(ScoreBinaryTest, APortInUseIsExplained) {
    auto first = start({"--listen", "127.0.0.1:0", "--db", dir_.file("a.db")});
    ASSERT_TRUE(first->wait_until_ready());
    // It has its own database and log, so the port is the only thing the two servers compete for.
    auto second = std::make_unique<ServerProcess>(
        TAVORA_SCORE_SERVER_BINARY,
        std::vector<std::string>{"--listen", "127.0.0.1:" + std::to_string(first->port()), "--db",
                                 dir_.file("b.db")},
        dir_.file("second.log"));
    EXPECT_FALSE(second->wait_until_ready());
    // Waiting for the exit also means that the error text read next is complete.
    EXPECT_EQ(second->wait_for_exit(), 1);
    EXPECT_NE(second->stderr_text().find("in use"), std::string::npos) << second->stderr_text();
}

}  // namespace
}  // namespace tavora::server

// Files sent a piece at a time within each client's budget of unread reply bytes: the budget
// itself, and the front end (in this process, on loopback) sending a file larger than the
// system's socket buffers to clients that read it and to clients that do not.

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/socket.h>

#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "server/common/FileBody.h"
#include "server/common/HttpServer.h"
#include "server/common/ReplyBudget.h"
#include "server/common/Router.h"
#include "support/RawClient.h"
#include "support/TempDirectory.h"

namespace tavora::server {
namespace {

using namespace std::chrono_literals;

TEST(ReplyBudget, AClientPastItsBudgetWaitsAndIsGrantedInTurn) {
    ReplyBudget budget(100);
    std::vector<std::string> granted;
    const auto grant = [&](std::string who) { return [&granted, who] { granted.push_back(who); }; };
    EXPECT_TRUE(budget.take("a", 60, grant("never")));
    EXPECT_FALSE(budget.take("a", 60, grant("second")));
    EXPECT_FALSE(budget.take("a", 10, grant("third")));  // fits, but waits behind the second
    EXPECT_TRUE(budget.take("b", 100, grant("never")));  // another client's budget
    budget.give_back("a", 60);
    EXPECT_EQ(granted, (std::vector<std::string>{"second", "third"}));
    EXPECT_EQ(budget.taken("a"), 70u);
    budget.give_back("a", 70);
    EXPECT_EQ(budget.taken("a"), 0u);
    // A piece larger than the budget is still taken alone.
    EXPECT_TRUE(budget.take("a", 500, grant("never")));
    EXPECT_FALSE(budget.take("a", 1, grant("after the large one")));
    budget.give_back("a", 500);
    EXPECT_EQ(granted.back(), "after the large one");
}

TEST(ReplyHold, AClientPastItsBoundWaitsAndIsLetGoOneAtATime) {
    ReplyHold hold(100);
    std::vector<int> ran;
    const auto run = [&ran](int which) { return [&ran, which] { ran.push_back(which); }; };
    EXPECT_TRUE(hold.may_run("a", run(0)));
    hold.hold("a", 150);  // one reply may take it past the bound
    EXPECT_FALSE(hold.may_run("a", run(1)));
    EXPECT_FALSE(hold.may_run("a", run(2)));
    EXPECT_TRUE(hold.may_run("b", run(0)));  // another client's bound
    hold.release("a", 150);
    EXPECT_EQ(ran, (std::vector<int>{1}));  // one at a time: its reply may be large too
    hold.hold("a", 10);                     // it was small: the next may run
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    hold.hold("a", 0);
    hold.release("a", 10);
    EXPECT_EQ(hold.held("a"), 0u);
    EXPECT_TRUE(hold.may_run("a", run(3)));
}

// Sixteen MiB of bytes that differ from piece to piece, served at /big; six MiB made in memory
// at /made.
class FileReplyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        path_ = dir_.file("big.bin");
        std::ofstream out(path_, std::ios::binary);
        for (std::size_t i = 0; i < kSize; i += 8) {
            const std::uint64_t word = i * 0x9E3779B97F4A7C15ull;
            contents_.append(reinterpret_cast<const char*>(&word), 8);
        }
        out << contents_;
        out.close();
        HttpLimits limits;
        limits.reply_piece_bytes = 16 * 1024;
        limits.unread_reply_bytes_per_client = 64 * 1024;  // four pieces
        limits.unread_made_reply_bytes_per_client = 8 * 1024 * 1024;
        router_.get("/made", [this](const HttpRequest&) {
            return Reply{200, "application/octet-stream", contents_.substr(0, kMadeSize)};
        });
        router_.get("/big", [this](const HttpRequest&) {
            Reply reply{200, "application/octet-stream", {}};
            reply.file = std::make_shared<const FileBody>(::open(path_.c_str(), O_RDONLY), kSize);
            return reply;
        });
        server_ = std::make_unique<HttpServer>(router_, limits, nullptr);
        std::error_code error;
        port_ = server_->bind("127.0.0.1", 0, error);
        ASSERT_GT(port_, 0) << error.message();
        runner_ = std::thread([this] { server_->run(); });
    }
    void TearDown() override {
        if (server_) server_->stop();
        if (runner_.joinable()) runner_.join();
    }
    // The whole file, read by a client from the given loopback address.
    std::string download(const char* from, const char* path = "/big") const {
        httplib::Client client("127.0.0.1", port_);
        client.set_read_timeout(60, 0);
        client.set_socket_options([from](int fd) {
            sockaddr_in source{};
            source.sin_family = AF_INET;
            inet_pton(AF_INET, from, &source.sin_addr);
            bind(fd, reinterpret_cast<sockaddr*>(&source), sizeof source);
        });
        const auto result = client.Get(path);
        return result && result->status == 200 ? result->body : "<no reply>";
    }

    static constexpr std::size_t kSize = 16 * 1024 * 1024;
    static constexpr std::size_t kMadeSize = 6 * 1024 * 1024;
    testing::TempDirectory dir_;
    std::string path_, contents_;
    Router router_;
    std::unique_ptr<HttpServer> server_;
    std::thread runner_;
    int port_ = 0;
};

TEST_F(FileReplyTest, ArrivesWholeBesideConnectionsThatReadNothingAndTheirBudgetReturns) {
    // Twelve connections ask for it and read nothing, with small receive buffers, so that the
    // server's pieces stay unwritten and take the address's budget (the rest wait for it).
    std::vector<std::unique_ptr<testing::RawClient>> unread;
    for (int i = 0; i < 12; ++i) {
        auto client = std::make_unique<testing::RawClient>(port_);
        const int small = 4096;
        setsockopt(client->fd(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        ASSERT_TRUE(client->send("GET /big HTTP/1.1\r\nHost: t\r\n\r\n"));
        unread.push_back(std::move(client));
    }
    EXPECT_TRUE(download("127.0.0.2") == contents_) << "another address";
    unread.clear();  // their pieces and places in the budget go with them
    EXPECT_TRUE(download("127.0.0.1") == contents_) << "the same address, once they closed";
}

// Replies made in memory, larger than the system takes at once: two unread ones take the
// address past its bound, and its other requests wait until they are read or closed.
TEST_F(FileReplyTest, MadeRepliesPastTheBoundWaitAndTheirHoldReturnsWhenTheyClose) {
    std::vector<std::unique_ptr<testing::RawClient>> unread;
    for (int i = 0; i < 6; ++i) {
        auto client = std::make_unique<testing::RawClient>(port_);
        const int small = 4096;
        setsockopt(client->fd(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        ASSERT_TRUE(client->send("GET /made HTTP/1.1\r\nHost: t\r\n\r\n"));
        unread.push_back(std::move(client));
    }
    const std::string made = contents_.substr(0, kMadeSize);
    EXPECT_TRUE(download("127.0.0.2", "/made") == made) << "another address";
    unread.clear();
    EXPECT_TRUE(download("127.0.0.1", "/made") == made) << "the same address, once they closed";
}

TEST_F(FileReplyTest, HeadSaysTheLengthAndSendsNoBody) {
    testing::RawClient client(port_);
    client.send(
        "HEAD /big HTTP/1.1\r\nHost: t\r\n\r\nGET /nope HTTP/1.1\r\nHost: t\r\n"
        "Connection: close\r\n\r\n");
    const std::string replies = client.read_until_closed(20s);
    EXPECT_NE(replies.find("Content-Length: " + std::to_string(kSize)), std::string::npos)
        << replies.substr(0, 300);
    EXPECT_NE(replies.find("HTTP/1.1 404"), std::string::npos) << replies.substr(0, 600);
    EXPECT_LT(replies.size(), 2000u);
}

}  // namespace
}  // namespace tavora::server

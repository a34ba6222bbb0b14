// Live mode: requests really go out (to a one-shot server on loopback) and the answers come back
// through the loop, as they would from the real backend.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/headless/Harness.h"

using namespace tv;

namespace {

// Answers one connection with a canned HTTP response, then closes.
class OneShotServer {
  public:
    // The port in addr stays 0, so the system picks a free one and getsockname reads it back.
    // Listening begins before the thread starts, so a client can connect even if accept has not
    // been reached yet.
    explicit OneShotServer(std::string response) : response_(std::move(response)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd_, 1);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] {
            int client = ::accept(fd_, nullptr, nullptr);
            if (client < 0) return;
            char buf[4096];
            std::string request;
            // A request may arrive in several pieces, so reading goes on until the blank line that
            // ends the headers, or until the client closes or an error occurs.
            while (request.find("\r\n\r\n") == std::string::npos) {
                ssize_t n = ::read(client, buf, sizeof buf);
                if (n <= 0) break;
                request.append(buf, static_cast<std::size_t>(n));
            }
            requestLine_ = request.substr(0, request.find("\r\n"));
            ssize_t written = ::write(client, response_.data(), response_.size());
            (void)written;
            ::close(client);
        });
    }
    // If no client ever came, the thread is still waiting in accept. Shutting the socket down
    // first wakes it on Linux, so that the join can return.
    ~OneShotServer() {
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        if (thread_.joinable()) thread_.join();
    }
    // The request line the server read, once it has finished its one connection.
    std::string received() {
        // Joining waits for the thread's write to requestLine_ before it is read here. It needs a
        // client to have connected, or it goes on waiting. A second call skips the join.
        if (thread_.joinable()) thread_.join();
        return requestLine_;
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

  private:
    std::string requestLine_;
    std::string response_;
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
};

std::string askAndWait(const std::string& url) {
    std::string heard;
    auto screen = std::make_shared<Container>("screen");
    HeadlessOptions options;
    options.liveNetwork = true;
    Harness h(
        [&](Runtime& rt) {
            rt.stage().addChild(screen);
            rt.services().http->get(
                url, screen, [&](const std::string& body) { heard = "done:" + body; },
                [&](const std::string& why) { heard = "failed:" + why; });
        },
        options);
    h.start();
    // Each step waits for the transfer up to its length in real time; the limit is real time too,
    // generous for a loaded machine.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (heard.empty() && std::chrono::steady_clock::now() < giveUp) h.advance(100);
    return heard;
}

}  // namespace

TEST(LiveNetwork, AnAnswerFromTheServerReachesTheGame) {
    // Content-Length must match the body: "<ok/>" is five bytes.
    OneShotServer server("HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\n<ok/>");
    EXPECT_EQ(askAndWait(server.url("/list?a=1")), "done:<ok/>");
    EXPECT_EQ(server.received(), "GET /list?a=1 HTTP/1.1");
}

TEST(LiveNetwork, AnErrorStatusIsAFailure) {
    OneShotServer server(
        "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(askAndWait(server.url("/missing")), "failed:HTTP status 404");
}

TEST(LiveNetwork, ARefusedConnectionIsAFailure) {
    std::string url;
    {
        // The server lives just long enough to learn a port number. Leaving the block closes its
        // socket, so the later request is refused there.
        OneShotServer closed("");
        url = closed.url("/");
    }  // the port is free again
    std::string heard = askAndWait(url);
    // Only the prefix is compared, because the reason after it comes from the network layer. rfind
    // from position 0 matches at the very start or not at all.
    EXPECT_EQ(heard.rfind("failed:", 0), 0u) << heard;
}

/*
 * Opens a loopback TCP connection and moves raw bytes over it. The constructor leaves either a
 * connected descriptor or -1 in fd_, which the other methods work on and the destructor closes.
 * Both reading loops consume what arrives, so bytes taken by one are gone for the other.
 */
#include "support/RawClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tavora::server::testing {

RawClient::RawClient(int port, const char* from) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in source{};
    source.sin_family = AF_INET;
    inet_pton(AF_INET, from, &source.sin_addr);
    // The source port stays 0, so the kernel picks a free one and only the address is fixed.
    if (fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0) {
        close(fd_);
        fd_ = -1;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd_ >= 0 && connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd_);
        fd_ = -1;
    }
}

RawClient::~RawClient() {
    if (fd_ >= 0) close(fd_);
}

bool RawClient::send(const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // The kernel may accept only part: if 4096 of 10000 bytes go out, the next round starts at
        // offset 4096. MSG_NOSIGNAL turns the SIGPIPE of a closed connection into an error return;
        // the signal would end the test program.
        const auto n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

void RawClient::half_close() { shutdown(fd_, SHUT_WR); }

bool RawClient::has_reply() {
    pollfd p{fd_, POLLIN, 0};
    return poll(&p, 1, 0) > 0;
}

std::string RawClient::read_until_closed(std::chrono::milliseconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    std::string received;
    char buffer[8192];
    while (true) {
        // Recomputed each round, so trickling bytes cannot stretch the wait: with 500 ms of
        // patience and data at 400 ms, the next poll gets about 100 ms.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{fd_, POLLIN, 0};
        if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        const auto n = recv(fd_, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        received.append(buffer, static_cast<std::size_t>(n));
    }
    return received;
}

bool RawClient::closed_within(std::chrono::milliseconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    char buffer[8192];
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{fd_, POLLIN, 0};
        if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
        // Data is read and dropped; only end of stream (0) or an error such as a reset counts as
        // closed.
        if (recv(fd_, buffer, sizeof buffer, 0) <= 0) return true;
    }
}

}  // namespace tavora::server::testing

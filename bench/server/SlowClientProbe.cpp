// Holds many slow or idle connections open against a server and times normal requests
// made meanwhile, each on a connection of its own.
//
//   tavora_slow_client_probe PORT COUNT slow|idle|mixed|insist|none [PATH] [FROM]
//
// slow: each connection sends a request's header one byte a second and never finishes it.
// idle: each connection sends one whole keep-alive request, reads the reply, and stays open.
// mixed: half of each. insist: the same, and every connection the server closes is opened
// again at once.
// The connections come from 127.0.0.1; the normal requests from FROM (default 127.0.0.1; any
// other loopback address, 127.0.0.2 say, is another client to the server).
// Prints how many of the connections the server kept open, and the normal requests' times.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A connection to 127.0.0.1:port from the address `from`; non-blocking ones may still be
// under way when they are returned.
int connect_to(int port, const char* from = "127.0.0.1", bool blocking = true) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in source{};
    source.sin_family = AF_INET;
    inet_pton(AF_INET, from, &source.sin_addr);
    if (bind(fd, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0) {
        close(fd);
        return -1;
    }
    if (!blocking) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 &&
        (blocking || errno != EINPROGRESS)) {
        close(fd);
        return -1;
    }
    return fd;
}

bool send_all(int fd, const std::string& text) {
    return send(fd, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
}

// Milliseconds until a whole reply header arrives, or -1 when none comes within the patience.
double timed_request(int port, const std::string& path, int patience_ms, const char* from) {
    const auto start = Clock::now();
    const int fd = connect_to(port, from);
    if (fd < 0) return -1;
    send_all(fd, "GET " + path + " HTTP/1.1\r\nHost: probe\r\nConnection: close\r\n\r\n");
    std::string reply;
    char buffer[4096];
    while (reply.find("\r\n\r\n") == std::string::npos) {
        const auto waited = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        pollfd p{fd, POLLIN, 0};
        if (waited >= patience_ms || poll(&p, 1, patience_ms - static_cast<int>(waited)) <= 0)
            break;
        const auto n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        reply.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    if (reply.find("\r\n\r\n") == std::string::npos) return -1;
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Reads what each connection has been sent back, for at most patience_ms in all.
void read_first_replies(const std::vector<int>& fds, int patience_ms) {
    std::vector<pollfd> waiting;
    for (const int fd : fds)
        if (fd >= 0) waiting.push_back({fd, POLLIN, 0});
    const auto deadline = Clock::now() + std::chrono::milliseconds(patience_ms);
    char buffer[4096];
    while (!waiting.empty() && Clock::now() < deadline) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (poll(waiting.data(), waiting.size(), static_cast<int>(left.count()) + 1) <= 0) break;
        std::vector<pollfd> still;
        for (const auto& p : waiting) {
            if (p.revents == 0)
                still.push_back({p.fd, POLLIN, 0});
            else
                static_cast<void>(recv(p.fd, buffer, sizeof buffer, MSG_DONTWAIT));
        }
        waiting.swap(still);
    }
}

void raise_file_limit() {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
}

// Connections the server has not closed (a closed one reads as end of stream).
int count_open(const std::vector<int>& fds) {
    int open = 0;
    for (const int fd : fds) {
        if (fd < 0) continue;
        char byte;
        const auto n = recv(fd, &byte, 1, MSG_DONTWAIT | MSG_PEEK);
        if (n > 0 || (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))) ++open;
    }
    return open;
}

// The mixed crowd: connections the server has closed are opened again, as a client that
// insists would; what the others were sent is read and dropped. Returns the reopened count.
int reopen_closed(std::vector<int>& fds, int port, const std::string& slow_start,
                  const std::string& idle_request) {
    int reopened = 0;
    char buffer[4096];
    for (std::size_t i = 0; i < fds.size(); ++i) {
        if (fds[i] >= 0) {
            ssize_t n;
            while ((n = recv(fds[i], buffer, sizeof buffer, MSG_DONTWAIT)) > 0) {
            }
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == ENOTCONN)) continue;
            close(fds[i]);
        }
        fds[i] = connect_to(port, "127.0.0.1", false);
        if (fds[i] < 0) continue;
        ++reopened;
        // Sent once the connection is made; lost (and opened again) if it is not yet.
        send(fds[i], (i % 2 == 0 ? slow_start : idle_request).data(),
             (i % 2 == 0 ? slow_start : idle_request).size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    }
    return reopened;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s PORT COUNT slow|idle|mixed|insist|none [PATH] [FROM]\n",
                     argv[0]);
        return 2;
    }
    const int port = std::atoi(argv[1]);
    const int count = std::atoi(argv[2]);
    const std::string mode = argv[3];
    const std::string path = argc > 4 ? argv[4] : "/health";
    const char* from = argc > 5 ? argv[5] : "127.0.0.1";
    raise_file_limit();

    const std::string slow_request =
        "GET " + path + " HTTP/1.1\r\nHost: slow\r\nX-Pad: " + std::string(4000, 'a') + "\r\n\r\n";
    const std::string idle_request = "GET " + path + " HTTP/1.1\r\nHost: idle\r\n\r\n";
    std::vector<int> fds;
    int reopened = 0;
    const bool crowd = mode == "mixed" || mode == "insist";
    for (int i = 0; i < count && mode != "none"; ++i) {
        const int fd = connect_to(port);
        fds.push_back(fd);
        if (fd < 0) continue;
        if (mode == "idle" || (crowd && i % 2 == 1)) send_all(fd, idle_request);
    }
    std::vector<int> idle;  // the slow ones get no reply to wait for
    for (std::size_t i = 0; i < fds.size(); ++i)
        if (mode == "idle" || (crowd && i % 2 == 1)) idle.push_back(fds[i]);
    read_first_replies(idle, 2000);

    // Normal requests, one every 100 ms, while the slow connections trickle their bytes.
    std::vector<double> times;
    int unanswered = 0;
    std::size_t sent_bytes = 0;
    const auto begin = Clock::now();
    for (int second = 0; second < 3; ++second) {
        for (std::size_t i = 0; i < fds.size(); ++i) {
            const bool trickles = mode == "slow" || (crowd && i % 2 == 0);
            if (fds[i] >= 0 && trickles && sent_bytes < slow_request.size())
                send(fds[i], &slow_request[sent_bytes], 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        }
        ++sent_bytes;
        for (int k = 0; k < 10 && unanswered < 3; ++k) {  // three unanswered say enough
            if (mode == "insist")
                reopened +=
                    reopen_closed(fds, port, slow_request.substr(0, sent_bytes), idle_request);
            const double ms = timed_request(port, path, 2000, from);
            if (ms < 0)
                ++unanswered;
            else
                times.push_back(ms);
            std::this_thread::sleep_until(begin +
                                          std::chrono::milliseconds(second * 1000 + k * 100 + 100));
        }
    }
    const int still_open = count_open(fds);
    for (const int fd : fds)
        if (fd >= 0) close(fd);

    if (std::getenv("PROBE_TIMES") != nullptr)
        for (const double t : times) std::fprintf(stderr, "%.1f ", t);
    std::sort(times.begin(), times.end());
    // Nearest rank: of 30 times, the p99 is the slowest.
    const auto at = [&](double q) {
        if (times.empty()) return -1.0;
        const auto rank =
            static_cast<std::size_t>(std::ceil(q * static_cast<double>(times.size())));
        return times[std::max<std::size_t>(rank, 1) - 1];
    };
    std::printf(
        "%-5s %5d connections (%d still open, %d opened again) from 127.0.0.1; from %s: %zu "
        "answered, %d not within 2 s; p50 %.1f ms, p99 %.1f ms, max %.1f ms\n",
        mode.c_str(), count, still_open, reopened, from, times.size(), unanswered, at(0.5),
        at(0.99), at(1.0));
    return 0;
}

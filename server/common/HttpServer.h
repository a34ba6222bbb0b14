#pragma once
// The servers' HTTP front end: event-driven, so that slow and idle connections cost a little
// memory each and no thread. Complete requests are answered by a pool of worker threads.

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace tavora::server {

class AccessLog;
class Router;

struct HttpLimits {
    // A request's line, headers and body must all arrive within this time of its first byte.
    std::chrono::milliseconds request_timeout{std::chrono::seconds(10)};
    // How long a connection may wait for a request to begin (after connecting, or after a reply).
    std::chrono::milliseconds idle_timeout{std::chrono::seconds(5)};
    // Connections beyond this are closed as soon as they are accepted. 0: sized from the
    // open-file limit by fit_connection_limit (HttpRunner.h), or 4096 without it.
    std::size_t max_connections = 0;
    // What one client (an IPv4 address, an IPv6 /64) may hold of them; 0: a quarter.
    std::size_t max_connections_per_client = 0;
    std::size_t max_request_line_bytes = 8 * 1024;  // 414 beyond
    std::size_t max_header_bytes = 16 * 1024;       // the line and every header; 431 beyond
    std::size_t max_header_fields = 100;            // 431 beyond
    std::size_t max_body_bytes = 64 * 1024;         // 413 beyond, whatever the method
    // A file is sent a piece of this size at a time, so a connection holds no more of it.
    std::size_t reply_piece_bytes = 16 * 1024;
    // The pieces of files one client's connections hold at once, unread by the client; a
    // connection past it waits for the others, holding none.
    std::size_t unread_reply_bytes_per_client = 4 * 1024 * 1024;
    // Replies made in memory that one client has not read yet; past it, its next requests wait
    // before their handlers run.
    std::size_t unread_made_reply_bytes_per_client = 16 * 1024 * 1024;
    unsigned worker_threads = 0;  // 0: two per core, at least 8
    unsigned io_threads = 0;      // 0: half the cores, 2 to 8
    // After a stop, requests in flight get this long to finish.
    std::chrono::milliseconds drain_timeout{std::chrono::seconds(10)};
};

class HttpServer {
  public:
    // The log may be null (no access log).
    HttpServer(const Router& router, HttpLimits limits, AccessLog* log);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Serves https with this certificate chain and private key (PEM files); throws
    // std::runtime_error with a readable reason when they cannot be used.
    void use_tls(const std::string& certificate_file, const std::string& key_file);
    bool uses_tls() const;

    // Pages of these origins (exactly as a browser sends them) may read the replies: they get
    // Access-Control-Allow-Origin, and a preflight is answered. Call before run().
    void allow_origins(std::vector<std::string> origins);

    // Binds and listens; the bound port, or 0 with the reason in error.
    int bind(const std::string& host, int port, std::error_code& error);

    // Serves until stop() has drained the requests in flight (or the drain time ran out).
    void run();
    // Stops accepting, closes idle connections and lets requests in flight finish. Any thread.
    void stop();

    const HttpLimits& limits() const;

  private:
    struct Core;
    std::unique_ptr<Core> core_;
};

}  // namespace tavora::server

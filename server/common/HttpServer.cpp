#include "server/common/HttpServer.h"

#include <algorithm>
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

#include "server/common/HttpConnection.h"

namespace tavora::server {

namespace {

constexpr std::size_t kConnectionsWithoutAFileLimit = 4096;

constexpr const char* kTls12Suites =
    "ECDHE-ECDSA-AES128-GCM-SHA256:ECDHE-RSA-AES128-GCM-SHA256:"
    "ECDHE-ECDSA-AES256-GCM-SHA384:ECDHE-RSA-AES256-GCM-SHA384:"
    "ECDHE-ECDSA-CHACHA20-POLY1305:ECDHE-RSA-CHACHA20-POLY1305";

HttpLimits with_thread_counts(HttpLimits limits) {
    if (limits.max_connections == 0) limits.max_connections = kConnectionsWithoutAFileLimit;
    if (limits.max_connections_per_client == 0)
        limits.max_connections_per_client = std::max<std::size_t>(1, limits.max_connections / 4);
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    if (limits.worker_threads == 0) limits.worker_threads = std::max(8u, 2 * cores);
    if (limits.io_threads == 0) limits.io_threads = std::clamp(cores / 2, 2u, 8u);
    return limits;
}

// One client as the connection cap counts it: an IPv4 address, or the /64 network of an IPv6
// one (a single host is usually given a whole /64).
std::string client_share(const net::ip::address& address) {
    if (address.is_v4()) return address.to_string();
    const auto v6 = address.to_v6();
    if (v6.is_v4_mapped()) return net::ip::make_address_v4(net::ip::v4_mapped, v6).to_string();
    auto bytes = v6.to_bytes();
    std::fill(bytes.begin() + 8, bytes.end(), 0);
    return net::ip::address_v6(bytes).to_string() + "/64";
}

std::string random_prefix() {
    std::random_device random;
    char text[16];
    std::snprintf(text, sizeof text, "%08x", random());
    return text;
}

}  // namespace

struct HttpServer::Core {
    Core(const Router& router, HttpLimits asked, AccessLog* log)
        : limits(with_thread_counts(asked)),
          workers(limits.worker_threads),
          shared{router, limits, log, workers} {
        shared.id_prefix = random_prefix();
    }

    void accept();
    void on_accepted(tcp::socket socket);
    void take_waiting();
    void begin_drain();
    void check_drained();

    // Declared before the io_context: handlers it still holds when destroyed reach these.
    HttpLimits limits;
    net::thread_pool workers;
    ConnectionShared shared;
    std::optional<net::ssl::context> tls;
    net::io_context io;
    // The acceptor and its timers live on one strand: accepting and the drain never overlap.
    net::strand<net::io_context::executor_type> accepting{io.get_executor()};
    tcp::acceptor acceptor{accepting};
    net::steady_timer drain_timer{accepting};
    std::chrono::steady_clock::time_point drain_deadline;
    int accepts_pending = 0;  // accepts that may still bring a connection
    std::optional<net::executor_work_guard<net::io_context::executor_type>> keep_running;
};

void HttpServer::Core::accept() {
    ++accepts_pending;
    acceptor.async_accept(net::make_strand(io), [this](beast::error_code ec, tcp::socket socket) {
        --accepts_pending;
        // A connection accepted as the drain began is served like the others.
        if (!ec) {
            on_accepted(std::move(socket));
            take_waiting();
        }
        if (!acceptor.is_open() || shared.draining) return;
        if (ec) {
            // Out of file descriptors, say: try again shortly rather than spin.
            auto retry = std::make_shared<net::steady_timer>(accepting);
            retry->expires_after(std::chrono::milliseconds(50));
            retry->async_wait([this, retry](beast::error_code) {
                if (acceptor.is_open() && !shared.draining) accept();
            });
            return;
        }
        accept();
    });
}

// Connections already in the system's queue are taken in one go, so that a crowd of them
// (refused ones too) does not cost a turn of the event loop each.
void HttpServer::Core::take_waiting() {
    for (int i = 0; i < 256; ++i) {
        beast::error_code ec;
        tcp::socket socket(net::make_strand(io));
        acceptor.accept(socket, ec);
        if (ec) return;  // the queue is empty (or the descriptors are used up)
        on_accepted(std::move(socket));
    }
}

void HttpServer::Core::on_accepted(tcp::socket socket) {
    beast::error_code ec;
    if (shared.open_connections >= limits.max_connections) {
        socket.close(ec);
        return;
    }
    const auto peer = socket.remote_endpoint(ec);
    if (ec) {
        socket.close(ec);  // gone already
        return;
    }
    std::string share = client_share(peer.address());
    if (!shared.take_share(share)) {
        // A reset rather than a close: the refused connection leaves nothing behind here.
        socket.set_option(net::socket_base::linger(true, 0), ec);
        socket.close(ec);
        return;
    }
    socket.set_option(tcp::no_delay(true), ec);
    std::string client = peer.address().to_string();
    const std::size_t open = ++shared.open_connections;
    std::size_t peak = shared.peak_connections.load();
    while (open > peak && !shared.peak_connections.compare_exchange_weak(peak, open)) {
    }
    if (tls)
        std::make_shared<TlsConnection>(shared, std::move(client), std::move(share),
                                        std::move(socket), *tls)
            ->start();
    else
        std::make_shared<PlainConnection>(shared, std::move(client), std::move(share),
                                          std::move(socket))
            ->start();
}

void HttpServer::Core::begin_drain() {
    if (shared.draining.exchange(true)) return;
    // Connections the system has accepted already may hold a whole request: take them in,
    // so that those requests are answered too.
    beast::error_code ec;
    acceptor.non_blocking(true, ec);
    while (!ec) {
        tcp::socket socket(net::make_strand(io));
        acceptor.accept(socket, ec);
        if (!ec) on_accepted(std::move(socket));
    }
    acceptor.close(ec);
    std::vector<std::shared_ptr<ConnectionBase>> open;
    {
        std::lock_guard guard(shared.mutex);
        for (const auto& [raw, weak] : shared.live)
            if (auto connection = weak.lock()) open.push_back(std::move(connection));
    }
    for (const auto& connection : open) connection->drain();
    drain_deadline = std::chrono::steady_clock::now() + limits.drain_timeout;
    check_drained();
}

void HttpServer::Core::check_drained() {
    if (shared.open_connections == 0 && accepts_pending == 0) {
        keep_running.reset();
        return;
    }
    if (std::chrono::steady_clock::now() >= drain_deadline) {
        keep_running.reset();
        io.stop();
        return;
    }
    drain_timer.expires_after(std::chrono::milliseconds(20));
    drain_timer.async_wait([this](beast::error_code) { check_drained(); });
}

HttpServer::HttpServer(const Router& router, HttpLimits limits, AccessLog* log)
    : core_(std::make_unique<Core>(router, limits, log)) {}

HttpServer::~HttpServer() = default;

void HttpServer::use_tls(const std::string& certificate_file, const std::string& key_file) {
    net::ssl::context context(net::ssl::context::tls_server);
    context.set_options(net::ssl::context::default_workarounds | net::ssl::context::no_sslv2 |
                        net::ssl::context::no_sslv3 | net::ssl::context::no_tlsv1 |
                        net::ssl::context::no_tlsv1_1 | net::ssl::context::single_dh_use |
                        net::ssl::context::no_compression);
    SSL_CTX* native = context.native_handle();
    SSL_CTX_set_min_proto_version(native, TLS1_2_VERSION);
    SSL_CTX_set_options(native, SSL_OP_NO_RENEGOTIATION);
    // TLS 1.2 only with forward secrecy and an AEAD cipher; TLS 1.3's suites are all of that
    // kind and stay as OpenSSL sets them.
    if (SSL_CTX_set_cipher_list(native, kTls12Suites) != 1)
        throw std::runtime_error("the TLS library offers none of the TLS 1.2 suites asked for");
    beast::error_code ec;
    context.use_certificate_chain_file(certificate_file, ec);
    if (ec)
        throw std::runtime_error("cannot use the TLS certificate " + certificate_file + ": " +
                                 ec.message());
    context.use_private_key_file(key_file, net::ssl::context::pem, ec);
    if (ec)
        throw std::runtime_error("cannot use the TLS key " + key_file + ": " + ec.message() +
                                 " (is it the key of " + certificate_file + "?)");
    core_->tls.emplace(std::move(context));
}

bool HttpServer::uses_tls() const { return core_->tls.has_value(); }

void HttpServer::allow_origins(std::vector<std::string> origins) {
    core_->shared.allowed_origins = std::move(origins);
}

const HttpLimits& HttpServer::limits() const { return core_->limits; }

int HttpServer::bind(const std::string& host, int port, std::error_code& error) {
    beast::error_code ec;
    tcp::resolver resolver(core_->io);
    const auto found = resolver.resolve(
        host, std::to_string(port), tcp::resolver::passive | tcp::resolver::numeric_service, ec);
    if (ec || found.empty()) {
        error = std::make_error_code(std::errc::address_not_available);
        return 0;
    }
    const tcp::endpoint endpoint = found.begin()->endpoint();
    auto& acceptor = core_->acceptor;
    acceptor.open(endpoint.protocol(), ec);
    // SO_REUSEADDR for a quick restart; never SO_REUSEPORT, which would let a second server
    // share a port that is in use.
    if (!ec) acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec) acceptor.bind(endpoint, ec);
    if (!ec) acceptor.listen(net::socket_base::max_listen_connections, ec);
    if (!ec) acceptor.non_blocking(true, ec);  // for the connections taken in one go
    if (ec) {
        error = std::error_code(ec.value(), std::generic_category());
        beast::error_code ignored;
        acceptor.close(ignored);
        return 0;
    }
    return acceptor.local_endpoint().port();
}

void HttpServer::run() {
    Core& core = *core_;
    core.keep_running.emplace(core.io.get_executor());
    // Several accepts at once, so that a crowd of new connections (refused ones too) is
    // taken off the system's queue at the pace of several threads.
    for (unsigned i = 0; i < core.limits.io_threads; ++i)
        net::post(core.accepting, [&core] { core.accept(); });
    std::vector<std::thread> threads;
    for (unsigned i = 1; i < core.limits.io_threads; ++i)
        threads.emplace_back([&core] { core.io.run(); });
    core.io.run();
    for (auto& thread : threads) thread.join();
    // Past the drain time, requests still queued for a worker are not begun.
    core.workers.stop();
    core.workers.join();
}

void HttpServer::stop() {
    net::post(core_->accepting, [core = core_.get()] { core->begin_drain(); });
}

}  // namespace tavora::server

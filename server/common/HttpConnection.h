#pragma once
// One client connection of the HTTP front end, over plain TCP or TLS. Internal to HttpServer.

// clang-format off
// Boost 1.74's asio uses std::exchange without including <utility> itself.
#include <utility>
// clang-format on

#include <array>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/common/FileBody.h"
#include "server/common/HttpServer.h"
#include "server/common/ReplyBudget.h"
#include "server/common/Router.h"

namespace tavora::server {

class AccessLog;
class Router;

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;
using tcp = net::ip::tcp;

class ConnectionBase;

// What every connection shares with the server.
struct ConnectionShared {
    ConnectionShared(const Router& r, HttpLimits l, AccessLog* a, net::thread_pool& w)
        : router(r),
          limits(l),
          log(a),
          workers(w),
          reply_budget(l.unread_reply_bytes_per_client),
          made_replies(l.unread_made_reply_bytes_per_client) {}

    const Router& router;
    HttpLimits limits;
    AccessLog* log;
    net::thread_pool& workers;
    std::atomic<bool> draining{false};
    std::atomic<std::size_t> open_connections{0};
    std::string id_prefix;
    std::vector<std::string> allowed_origins;  // set before the server runs
    std::atomic<std::uint64_t> next_id{0};

    std::mutex mutex;  // guards live and shares
    std::unordered_map<ConnectionBase*, std::weak_ptr<ConnectionBase>> live;
    std::unordered_map<std::string, std::size_t> shares;  // open connections of each client

    ReplyBudget reply_budget;  // by the client as the connection cap counts it
    // The most connections open at once since the heap was last given back to the system.
    std::atomic<std::size_t> peak_connections{0};
    // By the client too. Last: the requests waiting in it hold their connections, which are
    // let go first when the server ends.
    ReplyHold made_replies;

    std::string new_request_id();
    // A connection ended: once most of a crowd of connections has gone, the memory their
    // replies took is given back to the system (the account service keeps freed heap memory
    // otherwise, see keep_heap_memory).
    void connection_closed();
    // One more connection for the client, unless it holds its share of the cap already.
    bool take_share(const std::string& client);
    void give_back_share(const std::string& client);
};

class ConnectionBase {
  public:
    virtual ~ConnectionBase() = default;
    virtual void start() = 0;
    // Called on stop: an idle connection closes now, a busy one after its reply.
    virtual void drain() = 0;
};

template <class Stream>
class Connection : public ConnectionBase, public std::enable_shared_from_this<Connection<Stream>> {
  public:
    template <class... StreamArgs>
    Connection(ConnectionShared& shared, std::string client, std::string share,
               StreamArgs&&... stream_args);
    ~Connection() override;

    void start() override;
    void drain() override;

  private:
    enum class State { waiting, reading, answering, closing };

    using Parser = http::request_parser<http::string_body>;
    using Clock = std::chrono::steady_clock;

    beast::tcp_stream& tcp() { return beast::get_lowest_layer(stream_); }
    void begin();
    bool has_bytes_waiting();
    void wait_for_request();
    void read_header();
    void on_header(beast::error_code ec);
    void on_request();
    // Runs the request's handler on a worker, once its client's unread replies allow it.
    static void run_handler(const std::shared_ptr<Connection>& self, HttpRequest request,
                            std::uint64_t number);
    static void handle(const std::shared_ptr<Connection>& self, HttpRequest& request,
                       std::uint64_t number);
    std::size_t request_body_limit(const http::request<http::string_body>& header);
    void deliver(std::uint64_t request, RoutedReply routed);
    void arm_reply_deadline(std::uint64_t request);
    void refuse(int status);
    bool answer_preflight(const http::request<http::string_body>& message);
    void add_cors_headers();
    void send(RoutedReply routed, bool keep_alive, bool head_only, unsigned version);
    // A file reply: its header, then a piece at a time within the client's reply budget.
    void send_file_piece();
    void write_file_piece();
    void give_back_piece();
    void on_written(beast::error_code ec, bool keep_alive);
    void close_after_reply();
    void discard_until_closed();
    void close();

    ConnectionShared& shared_;
    Stream stream_;
    net::steady_timer reply_timer_;  // a deferred reply's deadline
    std::string client_;
    std::string share_;  // the client as the connection cap counts it
    beast::flat_buffer buffer_;
    std::optional<Parser> parser_;
    std::optional<http::response<http::string_body>> response_;
    std::string request_id_, logged_method_, logged_target_;
    Clock::time_point started_;
    int status_ = 0;
    std::size_t body_bytes_ = 0;
    State state_ = State::waiting;
    // The request being answered: its number on this connection, and how to answer it.
    std::uint64_t request_number_ = 0;
    bool awaiting_reply_ = false;
    bool reply_keep_alive_ = false;
    bool reply_head_only_ = false;
    unsigned reply_version_ = 11;
    std::string origin_;  // the request's Origin when it is an allowed one
    Clock::time_point answer_started_;
    std::array<char, 4096> scratch_{};
    // The file being sent, how much of it is written, and the piece being written (held only
    // while it is).
    std::shared_ptr<const FileBody> file_;
    std::uint64_t file_sent_ = 0;
    std::unique_ptr<char[]> piece_;
    std::size_t piece_bytes_ = 0;
    bool file_keep_alive_ = false;
    std::size_t made_bytes_ = 0;  // of the reply made in memory being written
};

using PlainConnection = Connection<beast::tcp_stream>;
using TlsConnection = Connection<beast::ssl_stream<beast::tcp_stream>>;

}  // namespace tavora::server

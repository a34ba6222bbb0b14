#include "server/common/HttpConnection.h"

#include <malloc.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <type_traits>

#include "server/common/AccessLog.h"
#include "server/common/Router.h"

namespace tavora::server {

namespace {

constexpr std::size_t kReadChunk = 4096;

HttpRequest make_request(const http::request<http::string_body>& message, std::string client) {
    HttpRequest request;
    request.method = std::string(message.method_string());
    request.target = std::string(message.target());
    const auto question = request.target.find('?');
    request.path = percent_decode(std::string_view(request.target).substr(0, question), false);
    if (question != std::string::npos) {
        const auto pairs = parse_query(std::string_view(request.target).substr(question + 1));
        request.params = Params(pairs.begin(), pairs.end());
    }
    request.remote_addr = std::move(client);
    request.if_none_match = std::string(message[http::field::if_none_match]);
    request.accept_encoding = std::string(message[http::field::accept_encoding]);
    if (request.method == "POST") request.body = message.body();
    return request;
}

bool is_quiet_end(const beast::error_code& ec) {
    return ec == http::error::end_of_stream || ec == net::error::eof ||
           ec == beast::error::timeout || ec == net::error::operation_aborted ||
           ec == net::error::connection_reset || ec == http::error::partial_message;
}

// A request's body is framed by its last transfer coding, chunked, or by Content-Length; a
// coding list that ends otherwise, names chunked twice, or comes with a Content-Length too is
// read differently by different servers, which a proxy in front can be made to disagree with
// (request smuggling), so it is refused.
bool has_sound_framing(const http::request_header<>& header) {
    std::vector<std::string> codings;
    const auto [first, last] = header.equal_range(http::field::transfer_encoding);
    for (auto field = first; field != last; ++field) {
        const auto value = field->value();
        std::size_t start = 0;
        while (start <= value.size()) {
            const auto comma = std::min(value.find(',', start), value.size());
            std::string coding(value.substr(start, comma - start));
            coding.erase(0, coding.find_first_not_of(" \t"));
            coding.erase(coding.find_last_not_of(" \t") + 1);
            std::transform(coding.begin(), coding.end(), coding.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (!coding.empty()) codings.push_back(std::move(coding));
            start = comma + 1;
        }
    }
    if (codings.empty()) return header.count(http::field::transfer_encoding) == 0;
    if (header.count(http::field::content_length) > 0) return false;
    return codings.back() == "chunked" &&
           std::count(codings.begin(), codings.end(), "chunked") == 1;
}

// Retry-After means something with a busy or rate-limited reply and with a redirect.
bool may_carry_retry_after(int status) {
    return status == 503 || status == 429 || (status >= 300 && status < 400);
}

}  // namespace

std::string ConnectionShared::new_request_id() {
    char text[48];
    std::snprintf(text, sizeof text, "%s-%06llu", id_prefix.c_str(),
                  static_cast<unsigned long long>(++next_id));
    return text;
}

void ConnectionShared::connection_closed() {
    const std::size_t open = --open_connections;
    std::size_t peak = peak_connections.load();
    if (peak < 256 || open * 4 > peak) return;
    if (!peak_connections.compare_exchange_strong(peak, open)) return;  // another one trims
    malloc_trim(0);
}

bool ConnectionShared::take_share(const std::string& client) {
    std::lock_guard guard(mutex);
    auto& held = shares[client];
    if (held >= limits.max_connections_per_client) {
        if (held == 0) shares.erase(client);
        return false;
    }
    ++held;
    return true;
}

void ConnectionShared::give_back_share(const std::string& client) {
    std::lock_guard guard(mutex);
    const auto found = shares.find(client);
    if (found != shares.end() && --found->second == 0) shares.erase(found);
}

template <class Stream>
template <class... StreamArgs>
Connection<Stream>::Connection(ConnectionShared& shared, std::string client, std::string share,
                               StreamArgs&&... stream_args)
    : shared_(shared),
      stream_(std::forward<StreamArgs>(stream_args)...),
      reply_timer_(stream_.get_executor()),
      client_(std::move(client)),
      share_(std::move(share)),
      buffer_(shared.limits.max_header_bytes + kReadChunk) {}

template <class Stream>
Connection<Stream>::~Connection() {
    {
        std::lock_guard guard(shared_.mutex);
        shared_.live.erase(this);
    }
    if (piece_bytes_ > 0) shared_.reply_budget.give_back(share_, piece_bytes_);
    if (made_bytes_ > 0) shared_.made_replies.release(share_, made_bytes_);
    shared_.give_back_share(share_);
    shared_.connection_closed();
}

template <class Stream>
void Connection<Stream>::start() {
    {
        std::lock_guard guard(shared_.mutex);
        shared_.live[this] = this->weak_from_this();
    }
    net::dispatch(stream_.get_executor(), [self = this->shared_from_this()] { self->begin(); });
}

template <class Stream>
void Connection<Stream>::begin() {
    if constexpr (std::is_same_v<Stream, beast::ssl_stream<beast::tcp_stream>>) {
        tcp().expires_after(shared_.limits.request_timeout);
        stream_.async_handshake(net::ssl::stream_base::server,
                                [self = this->shared_from_this()](beast::error_code ec) {
                                    if (ec) return self->close();
                                    self->wait_for_request();
                                });
    } else {
        wait_for_request();
    }
}

template <class Stream>
void Connection<Stream>::drain() {
    // Only the wait for a next request is cut short; see wait_for_request for what follows.
    net::post(stream_.get_executor(), [self = this->shared_from_this()] {
        beast::error_code ec;
        if (self->state_ == State::waiting) self->tcp().socket().cancel(ec);
    });
}

template <class Stream>
bool Connection<Stream>::has_bytes_waiting() {
    beast::error_code ec;
    return buffer_.size() > 0 || tcp().socket().available(ec) > 0;
}

template <class Stream>
void Connection<Stream>::wait_for_request() {
    state_ = State::waiting;
    // Bytes already received belong to a request in flight: it is answered, then closed.
    if (shared_.draining && !has_bytes_waiting()) return close();
    if (buffer_.size() > 0) return read_header();  // the next request is already here
    tcp().expires_after(shared_.limits.idle_timeout);
    stream_.async_read_some(
        buffer_.prepare(kReadChunk),
        [self = this->shared_from_this()](beast::error_code ec, std::size_t bytes) {
            // Cut short by the drain while the request's bytes were arriving: read them.
            if (ec == net::error::operation_aborted && self->has_bytes_waiting())
                return self->wait_for_request();
            if (ec) return self->close();
            self->buffer_.commit(bytes);
            self->read_header();
        });
}

template <class Stream>
void Connection<Stream>::read_header() {
    state_ = State::reading;
    started_ = Clock::now();
    logged_method_ = "-";
    logged_target_ = "-";
    origin_.clear();
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(shared_.limits.max_header_bytes));
    // A POST route may take more; each request is held to its own route's limit in on_header.
    parser_->body_limit(
        std::max(shared_.limits.max_body_bytes, shared_.router.largest_body_limit()));
    // One deadline for the whole request, however slowly its bytes arrive.
    tcp().expires_after(shared_.limits.request_timeout);
    http::async_read_header(stream_, buffer_, *parser_,
                            [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                                self->on_header(ec);
                            });
}

template <class Stream>
void Connection<Stream>::on_header(beast::error_code ec) {
    if (parser_->is_header_done()) {
        logged_method_ = std::string(parser_->get().method_string());
        logged_target_ = std::string(parser_->get().target());
    }
    if (ec == http::error::header_limit || ec == http::error::buffer_overflow) return refuse(431);
    if (ec == http::error::body_limit) return refuse(413);  // a Content-Length beyond the limit
    if (is_quiet_end(ec)) return close();
    if (ec) return refuse(400);
    const auto& header = parser_->get();
    if (!has_sound_framing(header)) return refuse(400);
    const HttpLimits& limits = shared_.limits;
    if (header.target().size() > limits.max_request_line_bytes) return refuse(414);
    if (static_cast<std::size_t>(std::distance(header.begin(), header.end())) >
        limits.max_header_fields)
        return refuse(431);
    const std::size_t body_limit = request_body_limit(header);
    if (parser_->content_length() && *parser_->content_length() > body_limit) return refuse(413);
    parser_->body_limit(body_limit);
    if (parser_->is_done()) return on_request();
    http::async_read(stream_, buffer_, *parser_,
                     [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                         if (ec == http::error::body_limit) return self->refuse(413);
                         // A client that went away or fell silent hears nothing; a body that
                         // arrived malformed (a bad chunk size or line end) is refused.
                         if (is_quiet_end(ec)) return self->close();
                         if (ec) return self->refuse(400);
                         self->on_request();
                     });
}

template <class Stream>
std::size_t Connection<Stream>::request_body_limit(const http::request<http::string_body>& header) {
    const std::string target(header.target());
    const std::string path =
        percent_decode(std::string_view(target).substr(0, target.find('?')), false);
    const std::size_t route_limit =
        shared_.router.body_limit(std::string(header.method_string()), path);
    return route_limit > 0 ? route_limit : shared_.limits.max_body_bytes;
}

template <class Stream>
void Connection<Stream>::on_request() {
    state_ = State::answering;
    tcp().expires_never();
    const auto message = parser_->release();
    reply_keep_alive_ = message.keep_alive();
    reply_version_ = message.version();
    origin_.clear();
    if (!shared_.allowed_origins.empty()) {
        const auto origin = message[http::field::origin];
        const auto& allowed = shared_.allowed_origins;
        if (std::find(allowed.begin(), allowed.end(), origin) != allowed.end())
            origin_ = std::string(origin);
    }
    if (answer_preflight(message)) return;
    HttpRequest request = make_request(message, client_);
    reply_head_only_ = request.method == "HEAD";
    request_id_ = shared_.new_request_id();
    const std::uint64_t number = ++request_number_;
    awaiting_reply_ = true;
    answer_started_ = Clock::now();
    net::post(shared_.workers,
              [self = this->shared_from_this(), request = std::move(request), number]() mutable {
                  run_handler(self, std::move(request), number);
              });
}

// A request that waits for its client's unread replies has the deadline of a deferred reply;
// once let go, it runs without asking again.
template <class Stream>
void Connection<Stream>::run_handler(const std::shared_ptr<Connection>& self, HttpRequest request,
                                     std::uint64_t number) {
    auto waiting = std::make_shared<HttpRequest>(std::move(request));
    const bool may_run = self->shared_.made_replies.may_run(self->share_, [self, waiting, number] {
        net::post(self->shared_.workers,
                  [self, waiting, number] { handle(self, *waiting, number); });
    });
    if (!may_run)
        return net::post(self->stream_.get_executor(),
                         [self, number] { self->arm_reply_deadline(number); });
    handle(self, *waiting, number);
}

template <class Stream>
void Connection<Stream>::handle(const std::shared_ptr<Connection>& self, HttpRequest& request,
                                std::uint64_t number) {
    const Respond respond([self, number](RoutedReply routed) {
        net::post(self->stream_.get_executor(),
                  [self, number, routed = std::move(routed)]() mutable {
                      self->deliver(number, std::move(routed));
                  });
    });
    if (self->shared_.router.dispatch(request, respond))
        net::post(self->stream_.get_executor(),
                  [self, number] { self->arm_reply_deadline(number); });
}

// A browser asks before a cross-origin request that is not a simple one. Only an allowed
// origin is answered here, for GET and HEAD; any other OPTIONS goes to the routes (404).
template <class Stream>
bool Connection<Stream>::answer_preflight(const http::request<http::string_body>& message) {
    const auto asked_method = message[http::field::access_control_request_method];
    if (message.method() != http::verb::options || origin_.empty() || asked_method.empty())
        return false;
    request_id_ = shared_.new_request_id();
    reply_head_only_ = false;
    Reply allowed{204, {}, {}};
    allowed.headers = {{"Access-Control-Allow-Methods", "GET, HEAD"},
                       {"Access-Control-Max-Age", "600"}};
    const auto asked_headers = message[http::field::access_control_request_headers];
    const bool tokens = std::all_of(asked_headers.begin(), asked_headers.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == ',' || c == ' ';
    });
    if (!asked_headers.empty() && tokens)
        allowed.headers.emplace_back("Access-Control-Allow-Headers", std::string(asked_headers));
    send({std::move(allowed), {}}, reply_keep_alive_, false, reply_version_);
    return true;
}

template <class Stream>
void Connection<Stream>::add_cors_headers() {
    if (shared_.allowed_origins.empty()) return;
    // Caches must keep the replies to different origins apart.
    const auto vary = (*response_)[http::field::vary];
    response_->set(http::field::vary,
                   vary.empty() ? std::string("Origin") : std::string(vary) + ", Origin");
    if (origin_.empty()) return;
    response_->set(http::field::access_control_allow_origin, origin_);
    response_->set(http::field::access_control_expose_headers, "Retry-After, X-Request-Id");
}

template <class Stream>
void Connection<Stream>::deliver(std::uint64_t request, RoutedReply routed) {
    // A reply that comes after its deadline has been answered for already; it still lets the
    // next waiting handler of the client run, as a reply sent would.
    if (request != request_number_ || !awaiting_reply_) return shared_.made_replies.hold(share_, 0);
    awaiting_reply_ = false;
    reply_timer_.cancel();
    send(std::move(routed), reply_keep_alive_, reply_head_only_, reply_version_);
}

// A deferred reply must come within the request time-out of the request's arrival; past it
// the client hears that the server is busy.
template <class Stream>
void Connection<Stream>::arm_reply_deadline(std::uint64_t request) {
    if (request != request_number_ || !awaiting_reply_) return;
    reply_timer_.expires_at(answer_started_ + shared_.limits.request_timeout);
    reply_timer_.async_wait([self = this->shared_from_this(), request](beast::error_code ec) {
        if (ec || request != self->request_number_ || !self->awaiting_reply_) return;
        self->awaiting_reply_ = false;
        Reply busy{503, {}, {}};
        busy.retry_after = 1;
        self->send({std::move(busy), {}}, false, self->reply_head_only_, self->reply_version_);
    });
}

template <class Stream>
void Connection<Stream>::refuse(int status) {
    state_ = State::answering;
    request_id_ = shared_.new_request_id();
    send({Reply{status, {}, {}}, {}}, false, false, 11);
}

template <class Stream>
void Connection<Stream>::send(RoutedReply routed, bool keep_alive, bool head_only,
                              unsigned version) {
    Reply reply = shared_.router.completed(std::move(routed.reply));
    keep_alive = keep_alive && !shared_.draining;
    response_.emplace(static_cast<http::status>(reply.status), version);
    if (!reply.content_type.empty()) response_->set(http::field::content_type, reply.content_type);
    if (!routed.location.empty()) response_->set(http::field::location, routed.location);
    if (reply.retry_after > 0 && may_carry_retry_after(reply.status))
        response_->set(http::field::retry_after, std::to_string(reply.retry_after));
    for (const auto& [name, value] : reply.headers) response_->set(name, value);
    add_cors_headers();
    response_->set("X-Request-Id", request_id_);
    response_->keep_alive(keep_alive);
    body_bytes_ = reply.file ? reply.file->size() : reply.body.size();
    status_ = reply.status;
    if (!head_only) response_->body() = std::move(reply.body);
    // 204 and 304 carry no body, and no length either.
    if (reply.status != 204 && reply.status != 304) response_->content_length(body_bytes_);
    tcp().expires_after(shared_.limits.request_timeout);
    // Every reply sent may let the next waiting handler of its client run.
    made_bytes_ = reply.file ? 0 : response_->body().size();
    shared_.made_replies.hold(share_, made_bytes_);
    if (reply.file && !head_only && reply.status != 304) {
        file_ = std::move(reply.file);
        file_sent_ = 0;
        file_keep_alive_ = keep_alive;
        return http::async_write(
            stream_, *response_,
            [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                if (ec) return self->on_written(ec, false);
                self->send_file_piece();
            });
    }
    http::async_write(stream_, *response_,
                      [self = this->shared_from_this(), keep_alive](
                          beast::error_code ec, std::size_t) { self->on_written(ec, keep_alive); });
}

// Each piece is taken from the client's budget before it is read and given back once the
// client's system has taken it; waiting for the budget, the connection holds nothing but the
// deadline, which gives up on a client whose other connections read nothing either.
template <class Stream>
void Connection<Stream>::send_file_piece() {
    if (file_sent_ >= file_->size()) {
        file_.reset();
        return on_written({}, file_keep_alive_);
    }
    const std::size_t bytes = static_cast<std::size_t>(
        std::min<std::uint64_t>(shared_.limits.reply_piece_bytes, file_->size() - file_sent_));
    std::weak_ptr<Connection> weak = this->shared_from_this();
    ReplyBudget& budget = shared_.reply_budget;
    const bool taken = budget.take(share_, bytes, [weak, &budget, share = share_, bytes] {
        if (const auto self = weak.lock())
            return net::post(self->stream_.get_executor(), [self, bytes] {
                self->reply_timer_.cancel();
                self->piece_bytes_ = bytes;
                self->write_file_piece();
            });
        budget.give_back(share, bytes);
    });
    if (taken) {
        piece_bytes_ = bytes;
        return write_file_piece();
    }
    reply_timer_.expires_after(shared_.limits.request_timeout);
    reply_timer_.async_wait([self = this->shared_from_this()](beast::error_code ec) {
        if (ec || self->piece_bytes_ > 0 || !self->file_) return;
        self->file_.reset();  // the grant that may still come finds nothing to send
        self->on_written(beast::error::timeout, false);
    });
}

template <class Stream>
void Connection<Stream>::write_file_piece() {
    if (!file_ || state_ == State::closing) return give_back_piece();
    piece_ = std::make_unique<char[]>(piece_bytes_);
    const std::size_t read = file_->read(file_sent_, piece_.get(), piece_bytes_);
    if (read == 0) {  // the file shrank: the length promised cannot be kept
        give_back_piece();
        file_.reset();
        return on_written(net::error::eof, false);
    }
    tcp().expires_after(shared_.limits.request_timeout);
    net::async_write(stream_, net::buffer(piece_.get(), read),
                     [self = this->shared_from_this()](beast::error_code ec, std::size_t written) {
                         self->give_back_piece();
                         if (ec) {
                             self->file_.reset();
                             return self->on_written(ec, false);
                         }
                         self->file_sent_ += written;
                         self->send_file_piece();
                     });
}

template <class Stream>
void Connection<Stream>::give_back_piece() {
    piece_.reset();
    if (piece_bytes_ == 0) return;
    const std::size_t bytes = std::exchange(piece_bytes_, 0);
    shared_.reply_budget.give_back(share_, bytes);
}

template <class Stream>
void Connection<Stream>::on_written(beast::error_code ec, bool keep_alive) {
    if (shared_.log != nullptr) {
        AccessRecord record;
        record.client = client_;
        record.method = logged_method_;
        record.target = logged_target_;
        record.status = status_;
        record.body_bytes = body_bytes_;
        record.request_id = request_id_;
        record.duration_ms =
            std::chrono::duration<double, std::milli>(Clock::now() - started_).count();
        shared_.log->record(record);
    }
    response_.reset();
    if (made_bytes_ > 0) shared_.made_replies.release(share_, std::exchange(made_bytes_, 0));
    if (ec) return close();
    if (!keep_alive || shared_.draining) return close_after_reply();
    wait_for_request();
}

// Half-closes and reads until the client closes too (or a second passes), so that the reply
// is read before any unread request bytes make the system reset the connection.
template <class Stream>
void Connection<Stream>::close_after_reply() {
    state_ = State::closing;
    beast::error_code ec;
    tcp().socket().shutdown(tcp::socket::shutdown_send, ec);
    tcp().expires_after(std::chrono::seconds(1));
    discard_until_closed();
}

template <class Stream>
void Connection<Stream>::discard_until_closed() {
    tcp().async_read_some(net::buffer(scratch_),
                          [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                              if (ec) return self->close();
                              self->discard_until_closed();
                          });
}

template <class Stream>
void Connection<Stream>::close() {
    state_ = State::closing;
    beast::error_code ec;
    tcp().socket().shutdown(tcp::socket::shutdown_both, ec);
    tcp().socket().close(ec);
}

template class Connection<beast::tcp_stream>;
template class Connection<beast::ssl_stream<beast::tcp_stream>>;
template Connection<beast::tcp_stream>::Connection(ConnectionShared&, std::string, std::string,
                                                   tcp::socket&&);
template Connection<beast::ssl_stream<beast::tcp_stream>>::Connection(ConnectionShared&,
                                                                      std::string, std::string,
                                                                      tcp::socket&&,
                                                                      net::ssl::context&);

}  // namespace tavora::server

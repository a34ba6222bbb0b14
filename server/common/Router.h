#pragma once
// Requests as the servers' handlers see them, and the table that picks a handler by path.

#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "server/common/Reply.h"
#include "server/common/UrlCodec.h"

namespace tavora::server {

struct HttpRequest {
    std::string method;                // "GET", "HEAD", ...
    std::string target;                // the raw request target, as it arrived
    std::string path;                  // the target's path, percent-decoded
    Params params;                     // the query's variables, decoded
    std::string remote_addr;           // the client's address
    std::vector<std::string> matches;  // the route's groups; [0] is the whole path
    // The few header fields that handlers read; empty when the request had none.
    std::string if_none_match;
    std::string accept_encoding;
    std::string body;  // only a POST route's request keeps its body
};

// What the HTTP layer sends: the handler's reply, and where a redirect points.
struct RoutedReply {
    Reply reply;
    std::string location;  // sent as Location when not empty
};

// The way back to the client of one request. A copy may be kept and called later, from any
// thread; only the first call counts. When the last copy goes without a call, the client gets
// a 500. It must not outlive the HttpServer that made it.
class Respond {
  public:
    using Sink = std::function<void(RoutedReply)>;
    explicit Respond(Sink sink);

    void operator()(Reply reply) const { send({std::move(reply), {}}); }
    void send(RoutedReply routed) const;
    bool answered() const;

  private:
    struct State;
    std::shared_ptr<State> state_;
};

using Handler = std::function<Reply(const HttpRequest&)>;
// A handler that answers through respond, at once or later (once a write is durable, say),
// without holding the worker thread that called it.
using DeferredHandler = std::function<void(const HttpRequest&, Respond respond)>;

// Routes are GETs (a HEAD is answered as one, without the body) or POSTs with a body limit of
// their own; a path that no route matches, or another method, gets 404.
class Router {
  public:
    // The pattern must match the whole decoded path; its groups land in request.matches.
    void get(const std::string& pattern, Handler handler);
    void get_deferred(const std::string& pattern, DeferredHandler handler);
    // A POST whose body may be up to max_body bytes (the HTTP layer answers 413 beyond).
    void post_deferred(const std::string& pattern, std::size_t max_body, DeferredHandler handler);
    // The most a request of this method and decoded path may carry in its body; 0 for a route
    // that sets no limit of its own (the HTTP layer's limit holds then).
    std::size_t body_limit(std::string_view method, const std::string& path) const;
    // The largest of the POST routes' limits.
    std::size_t largest_body_limit() const { return largest_body_; }
    // A 302 from this exact path to the location.
    void redirect(const std::string& path, std::string location);
    // What a reply without a body carries (a 404, or a refusal of the HTTP layer).
    void set_error_page(std::function<Reply(int status)> page) { error_page_ = std::move(page); }

    // Runs the request's handler, which answers through respond; a handler that throws
    // answers 500. True when the answer may still be to come (a deferred handler's).
    bool dispatch(HttpRequest& request, const Respond& respond) const;
    // A reply of that status in this server's style.
    Reply error_reply(int status) const;
    // The reply itself, or this server's page for its status when it has no body.
    Reply completed(Reply reply) const;

  private:
    struct Route {
        std::regex pattern;
        Handler handler;
        DeferredHandler deferred;
        bool post = false;
        std::size_t max_body = 0;
    };
    const Route* find(std::string_view method, const std::string& path, std::smatch* match) const;
    std::vector<Route> routes_;
    std::size_t largest_body_ = 0;
    std::vector<std::pair<std::string, std::string>> redirects_;
    std::function<Reply(int status)> error_page_;
};

}  // namespace tavora::server

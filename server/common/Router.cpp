/*
 * Picks the handler for a request and sees that its answer reaches the sink once. Dispatch tries
 * the redirects first, then the routes in the order they were added, and hands the handler's reply
 * to a Respond. Copies of a Respond share one state, whose flag lets the first answer through and
 * whose destructor sends a 500 if none came. Replies left without a body can be given an error
 * page afterwards.
 */
#include "server/common/Router.h"

#include <algorithm>
#include <atomic>

namespace tavora::server {

struct Respond::State {
    explicit State(Sink s) : sink(std::move(s)) {}
    ~State() {
        if (answered.exchange(true)) return;
        try {
            sink({Reply{500, {}, {}}, {}});
        } catch (...) {
            // Nobody is left to tell.
        }
    }
    Sink sink;
    std::atomic<bool> answered{false};
};

Respond::Respond(Sink sink) : state_(std::make_shared<State>(std::move(sink))) {}

void Respond::send(RoutedReply routed) const {
    // The exchange tests and sets the flag in one step, so of two threads answering together only
    // one reaches the sink.
    if (state_->answered.exchange(true)) return;
    state_->sink(std::move(routed));
}

bool Respond::answered() const { return state_->answered; }

void Router::get(const std::string& pattern, Handler handler) {
    routes_.push_back({std::regex(pattern), std::move(handler), {}});
}

void Router::get_deferred(const std::string& pattern, DeferredHandler handler) {
    routes_.push_back({std::regex(pattern), {}, std::move(handler)});
}

void Router::post_deferred(const std::string& pattern, std::size_t max_body,
                           DeferredHandler handler) {
    routes_.push_back({std::regex(pattern), {}, std::move(handler), true, max_body});
    largest_body_ = std::max(largest_body_, max_body);
}

const Router::Route* Router::find(std::string_view method, const std::string& path,
                                  std::smatch* match) const {
    const bool post = method == "POST";
    if (!post && method != "GET" && method != "HEAD") return nullptr;
    for (const auto& route : routes_) {
        // HEAD passes as not POST, so it finds the GET routes.
        if (route.post != post) continue;
        std::smatch found;
        if (!std::regex_match(path, found, route.pattern)) continue;
        // The groups point into path, which must outlive them; dispatch copies them into strings
        // before the handler runs.
        if (match != nullptr) *match = std::move(found);
        return &route;
    }
    return nullptr;
}

std::size_t Router::body_limit(std::string_view method, const std::string& path) const {
    const Route* route = method == "POST" ? find(method, path, nullptr) : nullptr;
    return route != nullptr ? route->max_body : 0;
}

void Router::redirect(const std::string& path, std::string location) {
    redirects_.emplace_back(path, std::move(location));
}

bool Router::dispatch(HttpRequest& request, const Respond& respond) const {
    if (request.method == "GET" || request.method == "HEAD") {
        for (const auto& [path, location] : redirects_) {
            if (request.path != path) continue;
            respond.send({{302, "text/plain; charset=utf-8", ""}, location});
            return false;
        }
    }
    std::smatch match;
    const Route* route = find(request.method, request.path, &match);
    if (route == nullptr) {
        respond(Reply{404, {}, {}});
        return false;
    }
    request.matches.assign(match.begin(), match.end());
    try {
        if (!route->deferred) {
            respond(route->handler(request));
            return false;
        }
        route->deferred(request, respond);
    } catch (...) {
        // If the handler answered before it threw, the flag is already set and this 500 is
        // dropped.
        respond(Reply{500, {}, {}});
    }
    return !respond.answered();
}

Reply Router::error_reply(int status) const {
    if (error_page_) {
        Reply reply = error_page_(status);
        reply.status = status;
        return reply;
    }
    return {status, "text/plain; charset=utf-8", status == 404 ? "not found\n" : "error\n"};
}

Reply Router::completed(Reply reply) const {
    if (!reply.body.empty() || reply.file || reply.status < 400) return reply;
    Reply page = error_reply(reply.status);
    // The page supplies body and content type, while the wait and the headers come from the
    // original reply: an empty 503 with retry_after 5 still asks for 5 seconds. Headers the page
    // set itself are replaced.
    page.retry_after = reply.retry_after;
    page.headers = std::move(reply.headers);
    return page;
}

}  // namespace tavora::server

#include "server/common/Router.h"

namespace tavora::server {

void Router::get(const std::string& pattern, Handler handler) {
    routes_.push_back({std::regex(pattern), std::move(handler)});
}

void Router::redirect(const std::string& path, std::string location) {
    redirects_.emplace_back(path, std::move(location));
}

RoutedReply Router::route(HttpRequest& request) const {
    if (request.method != "GET" && request.method != "HEAD") return {error_reply(404), {}};
    for (const auto& [path, location] : redirects_)
        if (request.path == path) return {{302, "text/plain; charset=utf-8", ""}, location};
    for (const auto& route : routes_) {
        std::smatch match;
        if (!std::regex_match(request.path, match, route.pattern)) continue;
        request.matches.assign(match.begin(), match.end());
        Reply reply = route.handler(request);
        if (reply.body.empty() && reply.status >= 400) reply = error_reply(reply.status);
        return {std::move(reply), {}};
    }
    return {error_reply(404), {}};
}

Reply Router::error_reply(int status) const {
    if (error_page_) {
        Reply reply = error_page_(status);
        reply.status = status;
        return reply;
    }
    return {status, "text/plain; charset=utf-8", status == 404 ? "not found\n" : "error\n"};
}

}  // namespace tavora::server

#pragma once
// Requests as the servers' handlers see them, and the table that picks a handler by path.

#include <functional>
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
};

using Handler = std::function<Reply(const HttpRequest&)>;

// What the HTTP layer sends: the handler's reply, and where a redirect points.
struct RoutedReply {
    Reply reply;
    std::string location;  // sent as Location when not empty
};

// Every route is a GET (a HEAD is answered as one, without the body); a path that no route
// matches, or another method, gets 404.
class Router {
  public:
    // The pattern must match the whole decoded path; its groups land in request.matches.
    void get(const std::string& pattern, Handler handler);
    // A 302 from this exact path to the location.
    void redirect(const std::string& path, std::string location);
    // What a reply without a body carries (a 404, or a refusal of the HTTP layer).
    void set_error_page(std::function<Reply(int status)> page) { error_page_ = std::move(page); }

    RoutedReply route(HttpRequest& request) const;
    // A reply of that status in this server's style.
    Reply error_reply(int status) const;

  private:
    struct Route {
        std::regex pattern;
        Handler handler;
    };
    std::vector<Route> routes_;
    std::vector<std::pair<std::string, std::string>> redirects_;
    std::function<Reply(int status)> error_page_;
};

}  // namespace tavora::server

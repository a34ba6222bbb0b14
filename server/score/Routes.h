#pragma once
// The score server's HTTP routes.

namespace httplib {
class Server;
}

namespace tavora::server::score {

class ScoreService;

// GET /<page>.aspx, /well-done.html and /health.
void mount_score_routes(httplib::Server& http, ScoreService& service);

}  // namespace tavora::server::score

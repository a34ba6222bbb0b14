#pragma once
// The score server's HTTP routes.

namespace httplib {
class Server;
}

namespace tavora::server {
class Database;
}

namespace tavora::server::score {

class ScoreService;

// GET /<page>.aspx, /well-done.html, /health and /healthz (which checks the database).
void mount_score_routes(httplib::Server& http, ScoreService& service, Database& db);

}  // namespace tavora::server::score

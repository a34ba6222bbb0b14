#pragma once
// The score server's HTTP routes.

namespace tavora::server {
class Database;
class Router;
}  // namespace tavora::server

namespace tavora::server::score {

class ScoreService;

// GET /<page>.aspx, /well-done.html, /health and /healthz (which checks the database).
void mount_score_routes(Router& router, ScoreService& service, Database& db);

}  // namespace tavora::server::score

#pragma once
// The account service's HTTP routes.

namespace tavora::server {
class Database;
class Router;
}  // namespace tavora::server

namespace tavora::server::account {

class AccountService;

inline constexpr const char* kServicePath = "/Product/Vorlo-StaticApps/VorloStaticApps.asmx/";

// GET <kServicePath><Method>?..., /site/, /site/news.html, /health and /healthz (which
// checks the database).
void mount_account_routes(Router& router, AccountService& service, Database& db);

}  // namespace tavora::server::account

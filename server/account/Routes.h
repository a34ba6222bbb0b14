#pragma once
// The account service's HTTP routes.

namespace httplib {
class Server;
}

namespace tavora::server {
class Database;
}

namespace tavora::server::account {

class AccountService;

inline constexpr const char* kServicePath = "/Product/Vorlo-StaticApps/VorloStaticApps.asmx/";

// GET <kServicePath><Method>?..., /site/, /site/news.html, /health and /healthz (which
// checks the database).
void mount_account_routes(httplib::Server& http, AccountService& service, Database& db);

}  // namespace tavora::server::account

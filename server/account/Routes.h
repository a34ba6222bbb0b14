#pragma once
// The account service's HTTP routes.

namespace httplib {
class Server;
}

namespace tavora::server::account {

class AccountService;

inline constexpr const char* kServicePath = "/Product/Vorlo-StaticApps/VorloStaticApps.asmx/";

// GET <kServicePath><Method>?..., /site/, /site/news.html and /health.
void mount_account_routes(httplib::Server& http, AccountService& service);

}  // namespace tavora::server::account

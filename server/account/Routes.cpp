#include "server/account/Routes.h"

#include <httplib.h>

#include "server/account/AccountService.h"
#include "server/account/Replies.h"
#include "server/account/SitePages.h"
#include "server/common/Database.h"

namespace tavora::server::account {

namespace {

void send(httplib::Response& res, const Reply& reply) {
    res.status = reply.status;
    res.set_content(reply.body, reply.content_type.c_str());
}

void send_html(httplib::Response& res, std::string_view page) {
    res.set_content(std::string(page), "text/html; charset=utf-8");
}

}  // namespace

void mount_account_routes(httplib::Server& http, AccountService& service, Database& db) {
    http.Get(R"(/Product/Vorlo-StaticApps/VorloStaticApps\.asmx/([^/]*))",
             [&service](const httplib::Request& req, httplib::Response& res) {
                 const Params params(req.params.begin(), req.params.end());
                 send(res, service.handle(req.matches[1].str(), params, req.remote_addr));
             });
    http.Get("/site",
             [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/site/"); });
    http.Get("/site/", [](const httplib::Request&, httplib::Response& res) {
        send_html(res, site_home_page());
    });
    http.Get("/site/news.html", [](const httplib::Request&, httplib::Response& res) {
        send_html(res, site_news_page());
    });
    // Other paths get a short text; the service's own error documents stay as they are.
    http.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&,
                                                                   httplib::Response& res) {
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        res.set_content(res.status == 404 ? "not found\n" : "error\n", "text/plain; charset=utf-8");
        return httplib::Server::HandlerResponse::Handled;
    }));
    http.Get("/health", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("ok\n", "text/plain; charset=utf-8");
    });
    http.Get("/healthz", [&db](const httplib::Request&, httplib::Response& res) {
        const bool up = db.reachable();
        res.status = up ? 200 : 503;
        res.set_content(up ? "ok\n" : "database unavailable\n", "text/plain; charset=utf-8");
    });
}

}  // namespace tavora::server::account

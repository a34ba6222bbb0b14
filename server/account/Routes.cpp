#include "server/account/Routes.h"

#include "server/account/AccountService.h"
#include "server/account/Replies.h"
#include "server/account/SitePages.h"
#include "server/common/Database.h"
#include "server/common/Favicon.h"
#include "server/common/Router.h"

namespace tavora::server::account {

namespace {

Reply html(std::string_view page) { return {200, "text/html; charset=utf-8", std::string(page)}; }

Reply text(int status, std::string_view body) {
    return {status, "text/plain; charset=utf-8", std::string(body)};
}

}  // namespace

void mount_account_routes(Router& router, AccountService& service, Database& db) {
    // Deferred: a sign-in answers from the password queue, and no worker waits for it.
    router.get_deferred(R"(/Product/Vorlo-StaticApps/VorloStaticApps\.asmx/([^/]*))",
                        [&service](const HttpRequest& req, Respond respond) {
                            service.handle(req.matches[1], req.params, req.remote_addr,
                                           std::move(respond));
                        });
    router.redirect("/site", "/site/");
    router.get("/site/", [](const HttpRequest&) { return html(site_home_page()); });
    router.get("/site/news.html", [](const HttpRequest&) { return html(site_news_page()); });
    mount_favicon(router);
    router.get("/health", [](const HttpRequest&) { return text(200, "ok\n"); });
    router.get("/healthz", [&db](const HttpRequest&) {
        const bool up = db.reachable();
        return text(up ? 200 : 503, up ? "ok\n" : "database unavailable\n");
    });
    // Other paths get a short text; the service's own error documents stay as they are.
    router.set_error_page(
        [](int status) { return text(status, status == 404 ? "not found\n" : "error\n"); });
}

}  // namespace tavora::server::account

/*
 * Connects URL paths to the score service, two fixed pages, the favicon and the health checks. The
 * handlers hold references to the service and the database, so both must outlive the router's use
 * of them.
 */
#include "server/score/Routes.h"

#include "server/common/Database.h"
#include "server/common/Favicon.h"
#include "server/common/Router.h"
#include "server/score/Pages.h"
#include "server/score/ScoreService.h"

namespace tavora::server::score {

namespace {

Reply page(std::string_view content_type, std::string_view body) {
    return {200, std::string(content_type), std::string(body)};
}

Reply text(int status, std::string_view body) {
    return {status, "text/plain; charset=utf-8", std::string(body)};
}

}  // namespace

void mount_score_routes(Router& router, ScoreService& service, Database& db) {
    // A score is answered once its row is committed, without a worker waiting for the flush.
    router.get_deferred(
        R"(/([A-Za-z_]+\.aspx))", [&service](const HttpRequest& req, Respond respond) {
            // The callback owns a copy of respond because a score is answered after this handler
            // has returned. The page name and the parameters are read before handle_then returns,
            // so references into the request are enough.
            service.handle_then(req.matches[1], req.params,
                                [respond](Reply reply) { respond(std::move(reply)); });
        });
    router.get("/well-done.html", [](const HttpRequest&) {
        return page("text/html; charset=utf-8", well_done_page());
    });
    router.get(R"(/tiles\.svg)",
               [](const HttpRequest&) { return page("image/svg+xml", tiles_picture()); });
    mount_favicon(router);
    router.get("/health", [](const HttpRequest&) { return text(200, "ok\n"); });
    // Gives 503 while the database is unreachable; /health answers 200 even then.
    router.get("/healthz", [&db](const HttpRequest&) {
        const bool up = db.reachable();
        return text(up ? 200 : 503, up ? "ok\n" : "database unavailable\n");
    });
    // Errors have the same name=value form as the service's answers. These bodies are written
    // already encoded, hence the %20.
    router.set_error_page([](int status) {
        return Reply{status, std::string(kFormContentType),
                     status == 404 ? "error=not%20found" : "error=failed"};
    });
}

}  // namespace tavora::server::score

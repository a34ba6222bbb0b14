#include "server/score/Routes.h"

#include <httplib.h>

#include "server/common/Database.h"
#include "server/score/Pages.h"
#include "server/score/ScoreService.h"

namespace tavora::server::score {

void mount_score_routes(httplib::Server& http, ScoreService& service, Database& db) {
    http.Get(R"(/([A-Za-z_]+\.aspx))",
             [&service](const httplib::Request& req, httplib::Response& res) {
                 const Params params(req.params.begin(), req.params.end());
                 const Reply reply = service.handle(req.matches[1].str(), params);
                 res.status = reply.status;
                 res.set_content(reply.body, reply.content_type.c_str());
             });
    http.Get("/well-done.html", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(well_done_page()), "text/html; charset=utf-8");
    });
    http.Get("/stars.svg", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(stars_picture()), "image/svg+xml");
    });
    http.Get("/health", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("ok\n", "text/plain; charset=utf-8");
    });
    http.Get("/healthz", [&db](const httplib::Request&, httplib::Response& res) {
        const bool up = db.reachable();
        res.status = up ? 200 : 503;
        res.set_content(up ? "ok\n" : "database unavailable\n", "text/plain; charset=utf-8");
    });
    http.set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
            if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
            res.set_content(res.status == 404 ? "error=not%20found" : "error=failed",
                            std::string(kFormContentType).c_str());
            return httplib::Server::HandlerResponse::Handled;
        }));
}

}  // namespace tavora::server::score

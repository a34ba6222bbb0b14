#include "account/ServiceRequest.h"

#include "app/AppRoot.h"
#include "platform/core/Runtime.h"
#include "platform/core/UrlCoding.h"
#include "reporting/ReportQueue.h"

namespace tavora {

std::string serviceUrl(const std::string& baseUrl, const std::string& method,
                       const ServiceParams& params) {
    // No slash is added after baseUrl, so it must end with one; the pair ProductID and 18 becomes
    // "ProductID=18".
    return baseUrl + "VorloStaticApps.asmx/" + method + "?" + tv::buildQuery(params);
}

tv::RequestId callService(AppRoot& root, const std::string& method, const ServiceParams& params,
                          tv::Owner owner, std::function<void(const std::string& body)> done,
                          std::function<void()> failed) {
    tv::Http* http = root.runtime.services().http;
    if (!http) return 0;
    std::weak_ptr<ReportQueue> queue = root.reportQueue;
    return http->get(
        serviceUrl(root.strURL1, method, params), std::move(owner),
        [done = std::move(done), queue](const std::string& body) {
            if (auto waiting = queue.lock()) waiting->serverAnswered(ReportQueue::Server::Account);
            if (done) done(body);
        },
        // The reason stays inside: failures are reported to the user only by the fallback text.
        [failed = std::move(failed)](const std::string&) {
            if (failed) failed();
        });
}

}  // namespace tavora

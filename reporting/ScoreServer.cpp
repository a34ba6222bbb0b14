#include "reporting/ScoreServer.h"

#include <cctype>

#include "app/AppRoot.h"
#include "platform/core/Runtime.h"
#include "reporting/ReportQueue.h"

namespace tavora {

std::string scoreServerUrl(const std::string& baseUrl, const std::string& page,
                           const tv::UrlVariables& vars) {
    // Base and page are joined as they stand; no slash is put between them.
    return baseUrl + page + "?" + vars.encode();
}

std::optional<tv::UrlVariables> readReplyVariables(const std::string& body) {
    if (body.empty()) return std::nullopt;
    std::size_t start = 0;
    // Checks one part between "&" signs at a time. In "b&a=1" the first part ends at 1 but the
    // next "=" is at 3, beyond it, so the body is refused. A search that finds no "=" gives npos,
    // which also counts as beyond the end.
    while (true) {
        std::size_t amp = body.find('&', start);
        std::size_t end = amp == std::string::npos ? body.size() : amp;
        // An empty part ("a=1&&b=2") is passed over; a part without "=" is not a variable.
        if (end > start && body.find('=', start) >= end) return std::nullopt;
        if (amp == std::string::npos) break;
        start = amp + 1;
    }
    return tv::UrlVariables::parse(body);
}

tv::RequestId callScoreServer(AppRoot& root, const std::string& page, const tv::UrlVariables& vars,
                              tv::Owner owner, std::function<void(const tv::UrlVariables&)> done,
                              std::function<void()> failed) {
    tv::Http* http = root.runtime.services().http;
    if (!http) return 0;
    auto fail = [failed] {
        if (failed) failed();
    };
    std::weak_ptr<ReportQueue> queue = root.reportQueue;
    return http->get(
        scoreServerUrl(root.strURL, page, vars), std::move(owner),
        [done = std::move(done), fail, queue](const std::string& body) {
            if (auto waiting = queue.lock()) waiting->serverAnswered(ReportQueue::Server::Score);
            auto reply = readReplyVariables(body);
            if (!reply) return fail();
            if (done) done(*reply);
        },
        [fail](const std::string&) { fail(); });
}

std::string systemFamily(const std::string& osDescription) {
    // A shorter text is taken whole, so an empty description, or a missing device service, ends as
    // "android".
    std::string head = osDescription.substr(0, 6);
    for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return head == "iphone" ? "iphone" : "android";
}

std::string systemFamily(AppRoot& root) {
    tv::DeviceQueries* device = root.runtime.services().device;
    return systemFamily(device ? device->osDescription() : std::string());
}

}  // namespace tavora

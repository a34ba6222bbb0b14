// GetAnnouncement: the page the app may open on its home screen.

#include "server/account/AccountService.h"
#include "server/account/Replies.h"
#include "server/common/Text.h"

namespace tavora::server::account {

// <AnnouncementResult><URL>address</URL><MessageType>S</MessageType>..</AnnouncementResult>;
// without an announcement the URL element is left out.
Reply AccountService::get_announcement(const Params& params) {
    const auto product = parse_integer(param(params, "ProductId"));
    if (!product) return bad_request_reply("ProductId must be a whole number");
    XmlNode root = node("AnnouncementResult", {});
    if (auto url = reports_.current_announcement(*product)) {
        if (!url->empty() && url->front() == '/') url = settings_.public_url + *url;
        root.children.push_back(leaf("URL", *url));
    }
    root.children.push_back(leaf("MessageType", "S"));
    root.children.push_back(
        leaf("MessageText", root.children.size() > 1 ? "There is news." : "No news today."));
    return {200, std::string(kXmlContentType), xml_document(root)};
}

}  // namespace tavora::server::account

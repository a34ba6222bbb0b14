// GetAnnouncement: the page the app may open on its home screen.

#include "server/account/AccountService.h"
#include "server/account/Replies.h"
#include "server/common/Text.h"

namespace tavora::server::account {

namespace {

// Whom an announcement answered once is remembered by: the user id the app sends, or without
// one the device's token. Nothing when the request names neither.
std::optional<std::string> user_key(const Params& params) {
    if (const auto user = parse_integer(param(params, "UserId")); user && *user > 0)
        return "user " + std::to_string(*user);
    if (const std::string device = param(params, "DeviceToken"); !device.empty())
        return "device " + device;
    return std::nullopt;
}

}  // namespace

// <AnnouncementResult><URL>address</URL><MessageType>S</MessageType>..</AnnouncementResult>;
// without an announcement (or one answered to this user before, when it is once per user) the
// URL element is left out.
Reply AccountService::get_announcement(const Params& params) {
    const auto product = parse_integer(param(params, "ProductId"));
    if (!product) return bad_request_reply("ProductId must be a whole number");
    XmlNode root = node("AnnouncementResult", {});
    auto announcement = reports_.current_announcement(*product);
    if (announcement && announcement->once_per_user) {
        const auto who = user_key(params);
        if (who && !reports_.first_answer(announcement->id, *who)) announcement.reset();
    }
    if (announcement) {
        std::string url = announcement->url;
        if (!url.empty() && url.front() == '/') url = settings_.public_url + url;
        root.children.push_back(leaf("URL", url));
    }
    root.children.push_back(leaf("MessageType", "S"));
    root.children.push_back(
        leaf("MessageText", root.children.size() > 1 ? "There is news." : "No news today."));
    return {200, std::string(kXmlContentType), xml_document(root)};
}

}  // namespace tavora::server::account

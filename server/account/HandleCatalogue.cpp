// GetAllMessageList: the message catalogue.

#include "server/account/AccountService.h"
#include "server/account/Messages.h"
#include "server/account/Replies.h"
#include "server/common/Text.h"

namespace tavora::server::account {

// <ArrayOfMessage><Message><MessageID>3</MessageID><MessageText>..</MessageText></Message>..</ArrayOfMessage>
// Another product gets an empty list: these texts are this app's.
Reply AccountService::get_all_message_list(const Params& params) {
    const auto product = parse_integer(param(params, "ProductID"));
    XmlNode root = node("ArrayOfMessage", {});
    if (product && *product == settings_.product_id) {
        for (const auto& message : message_catalogue())
            root.children.push_back(
                node("Message", {leaf("MessageID", std::to_string(message.id)),
                                 leaf("MessageText", std::string(message.text))}));
    }
    return {200, std::string(kXmlContentType), xml_document(root)};
}

}  // namespace tavora::server::account

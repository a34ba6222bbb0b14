#pragma once
// The reply documents of the account web service.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "server/account/XmlReply.h"
#include "server/common/Reply.h"

namespace tavora::server::account {

inline constexpr std::string_view kXmlContentType = "text/xml; charset=utf-8";

// <Root><MessageType>t</MessageType><MessageText>x</MessageText></Root>
Reply message_reply(std::string root, std::string_view type, std::string_view text,
                    int status = 200);

// <LoginResult><User><UserId>n</UserId></User><MessageType/><MessageText/></LoginResult>
Reply login_reply(std::int64_t user_id, std::string_view type, std::string_view text);

// <int>n</int>: the accepted registration, the root's whole text is the new user id.
Reply integer_reply(std::int64_t value);

// <Root><First>fields...</First><MessageType>S</MessageType><MessageText/></Root>
Reply record_reply(std::string root, std::string first_child, std::vector<XmlNode> fields,
                   std::string_view text);

// The 404 of an unknown method, and the 400 of a request the service cannot read.
Reply unknown_method_reply(std::string_view method);
Reply bad_request_reply(std::string_view detail);

}  // namespace tavora::server::account

/*
 * Builds the service's XML replies as trees of nodes and turns them into text in xml_reply, which
 * also sets the content type and status. Most replies end with the MessageType and MessageText
 * pair that outcome makes, placed after any data of their own; integer_reply has no such pair. The
 * two error replies fix their status at 404 and 400, and message_reply lets the caller choose one.
 */
#include "server/account/Replies.h"

#include <algorithm>
#include <cctype>

#include "server/account/Messages.h"

namespace tavora::server::account {

namespace {

Reply xml_reply(const XmlNode& root, int status = 200) {
    return {status, std::string(kXmlContentType), xml_document(root)};
}

std::vector<XmlNode> outcome(std::string_view type, std::string_view text) {
    return {leaf("MessageType", std::string(type)), leaf("MessageText", std::string(text))};
}

// The method name as far as it looks like one: a query typed into the path without its '?'
// ("LoginUser&Password=...") is not echoed.
std::string_view method_name_part(std::string_view method) {
    // The cast is needed because isalnum is undefined for negative char values, which bytes above
    // 127 can be. "LoginUser&Password=x" is cut to "LoginUser", and a name that starts with
    // another sign becomes empty.
    const auto end = std::find_if_not(method.begin(), method.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
    });
    return method.substr(0, static_cast<std::size_t>(end - method.begin()));
}

}  // namespace

Reply message_reply(std::string root, std::string_view type, std::string_view text, int status) {
    return xml_reply(node(std::move(root), outcome(type, text)), status);
}

Reply login_reply(std::int64_t user_id, std::string_view type, std::string_view text) {
    std::vector<XmlNode> children{node("User", {leaf("UserId", std::to_string(user_id))})};
    // The loop keeps the temporary vector alive until it ends, so its nodes can be moved out.
    for (auto& part : outcome(type, text)) children.push_back(std::move(part));
    return xml_reply(node("LoginResult", std::move(children)));
}

Reply integer_reply(std::int64_t value) { return xml_reply(leaf("int", std::to_string(value))); }

Reply record_reply(std::string root, std::string first_child, std::vector<XmlNode> fields,
                   std::string_view text) {
    std::vector<XmlNode> children{node(std::move(first_child), std::move(fields))};
    // The type is fixed to "S" here, so a failure has to be answered through another function,
    // such as message_reply.
    for (auto& part : outcome("S", text)) children.push_back(std::move(part));
    return xml_reply(node(std::move(root), std::move(children)));
}

Reply unknown_method_reply(std::string_view method) {
    XmlNode root = node("Error", {leaf("Method", std::string(method_name_part(method)))});
    for (auto& part : outcome("E", reply_text::kUnknownMethod))
        root.children.push_back(std::move(part));
    return xml_reply(root, 404);
}

Reply bad_request_reply(std::string_view detail) {
    // The detail goes back to the client as given, so callers should pass only text meant for it.
    XmlNode root = node("Error", {leaf("Detail", std::string(detail))});
    for (auto& part : outcome("E", reply_text::kBadRequest))
        root.children.push_back(std::move(part));
    return xml_reply(root, 400);
}

}  // namespace tavora::server::account

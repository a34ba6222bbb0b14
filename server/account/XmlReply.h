#pragma once
// XML documents as the account web service answers them: UTF-8, one default
// namespace on the root element, text-only leaves.

#include <string>
#include <string_view>
#include <vector>

namespace tavora::server::account {

inline constexpr std::string_view kServiceNamespace = "urn:tavora:accounts";

struct XmlNode {
    std::string name;
    std::string text;  // used when there are no children
    std::vector<XmlNode> children;
};

inline XmlNode leaf(std::string name, std::string text) {
    return {std::move(name), std::move(text), {}};
}
inline XmlNode node(std::string name, std::vector<XmlNode> children) {
    return {std::move(name), {}, std::move(children)};
}

// The text with what XML cannot carry (malformed UTF-8, control characters, U+FFFE/U+FFFF)
// replaced by U+FFFD, so that any client value can be echoed; markup is escaped by the writer.
std::string xml_safe_text(std::string_view text);

// "<?xml ...?>" and the root element with the service namespace, indented two spaces.
std::string xml_document(const XmlNode& root);

}  // namespace tavora::server::account

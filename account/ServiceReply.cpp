/*
 * Turns an XML reply into a flat ServiceReply and offers the small helpers that do it.
 * loadWellFormed decides first whether there is a usable document; the root's fields are then read
 * through childElement and elementText. Both accept an empty node and give an empty result, so the
 * calls can be chained without checks between them.
 */
#include "account/ServiceReply.h"

#include <charconv>

namespace tavora {

// "ns:UserId" gives "UserId"; a name without a colon comes back whole.
std::string localName(const pugi::xml_node& node) {
    std::string name = node.name();
    auto colon = name.find(':');
    return colon == std::string::npos ? name : name.substr(colon + 1);
}

pugi::xml_node childElement(const pugi::xml_node& parent, const std::string& name) {
    for (pugi::xml_node child : parent.children())
        if (child.type() == pugi::node_element && localName(child) == name) return child;
    return {};
}

// Joins only the text directly under the element: "a", then CDATA "b", then a child element
// holding "c" gives "ab".
std::string elementText(const pugi::xml_node& element) {
    std::string text;
    for (pugi::xml_node child : element.children())
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            text += child.value();
    return text;
}

namespace {

pugi::xml_node firstChildElement(const pugi::xml_node& parent) {
    for (pugi::xml_node child : parent.children())
        if (child.type() == pugi::node_element) return child;
    return {};
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

bool loadWellFormed(pugi::xml_document& doc, const std::string& body) {
    // Parsed as a fragment so that text beside the root is seen (and refused) rather than dropped.
    if (!doc.load_buffer(body.data(), body.size(), pugi::parse_default | pugi::parse_fragment))
        return false;
    // A document has exactly one element at its top and no text.
    int elements = 0;
    // Whitespace between nodes is dropped by parse_default and does not count as text. An empty
    // body passes the fragment parse, but has no element and is refused by the count.
    for (pugi::xml_node node : doc.children()) {
        if (node.type() == pugi::node_element) ++elements;
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) return false;
    }
    return elements == 1;
}

ServiceReply readServiceReply(const std::string& body) {
    ServiceReply reply;
    pugi::xml_document doc;
    // The fields stay at their defaults here, so wellFormed tells a bad reply from one whose texts
    // are absent.
    if (!loadWellFormed(doc, body)) return reply;
    pugi::xml_node root = doc.document_element();
    reply.wellFormed = true;
    reply.messageType = elementText(childElement(root, "MessageType"));
    reply.messageText = elementText(childElement(root, "MessageText"));
    reply.firstChildUserId = elementText(childElement(firstChildElement(root), "UserId"));
    reply.rootHasElements = static_cast<bool>(firstChildElement(root));
    if (!reply.rootHasElements) reply.rootText = elementText(root);
    return reply;
}

std::optional<long long> parseInteger(const std::string& text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && isSpace(text[begin])) ++begin;
    while (end > begin && isSpace(text[end - 1])) --end;
    if (begin < end && text[begin] == '+') {  // from_chars takes "-" but not "+"
        ++begin;
        if (begin < end && text[begin] == '-') return std::nullopt;
    }
    if (begin == end) return std::nullopt;
    long long value = 0;
    auto [ptr, ec] = std::from_chars(text.data() + begin, text.data() + end, value);
    // The whole text must be used up: " +18 " gives 18, while "12a" stops at the "a" and gives
    // nullopt.
    if (ec != std::errc() || ptr != text.data() + end) return std::nullopt;
    return value;
}

long long integerOrZero(const std::string& text) { return parseInteger(text).value_or(0); }

}  // namespace tavora

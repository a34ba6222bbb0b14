#pragma once
// Reading the account service's XML replies. Element names are matched without their namespace
// prefix; the root is the document element, whatever its name.
#include <optional>
#include <pugixml.hpp>
#include <string>

namespace tavora {

struct ServiceReply {
    bool wellFormed = false;
    std::string messageType;       // `MessageType` under the root, "" when absent
    std::string messageText;       // `MessageText` under the root, "" when absent
    std::string firstChildUserId;  // `UserId` inside the root's first child element, "" when absent
    std::string rootText;          // the root's own text when it has no child elements, else ""
    bool rootHasElements = false;
};

ServiceReply readServiceReply(const std::string& body);

// Parses a reply into `doc`; false unless it is one well-formed XML document with a single root.
bool loadWellFormed(pugi::xml_document& doc, const std::string& body);

// An element's name without its namespace prefix.
std::string localName(const pugi::xml_node& node);
// The first child element with that local name (an empty node when there is none).
pugi::xml_node childElement(const pugi::xml_node& parent, const std::string& name);
// The text of an element: its character data, whitespace around it kept as it stands.
std::string elementText(const pugi::xml_node& element);

// A whole text read as an integer: optional sign and digits, surrounding whitespace allowed.
// nullopt for anything else, or a number too large to hold.
std::optional<long long> parseInteger(const std::string& text);
// As the service's replies are read: text that is not a number counts as 0.
long long integerOrZero(const std::string& text);

}  // namespace tavora

#pragma once
// Reading the service's XML replies the way the app does: by element name.

#include <memory>
#include <pugixml.hpp>
#include <string>

#include "server/common/Reply.h"

namespace tavora::server::testing {

struct ParsedXml {
    std::shared_ptr<pugi::xml_document> doc;
    bool well_formed = false;
    pugi::xml_node root() const { return doc->document_element(); }
    // Text of the root's direct child element of that name; empty when there is none.
    std::string text(const char* child) const { return root().child(child).text().get(); }
    std::string message_type() const { return text("MessageType"); }
    std::string message_text() const { return text("MessageText"); }
    // UserId inside the root's first child element.
    std::string first_child_user_id() const {
        return root().first_child().child("UserId").text().get();
    }
};

ParsedXml parse_xml(const std::string& body);
inline ParsedXml parse_xml(const Reply& reply) { return parse_xml(reply.body); }

}  // namespace tavora::server::testing

/*
 * Parses a body into a shared pugixml document, recording a parse failure in well_formed instead
 * of throwing.
 */
#include "support/XmlReply.h"

namespace tavora::server::testing {

ParsedXml parse_xml(const std::string& body) {
    ParsedXml parsed;
    parsed.doc = std::make_shared<pugi::xml_document>();
    parsed.well_formed = static_cast<bool>(parsed.doc->load_buffer(body.data(), body.size()));
    return parsed;
}

}  // namespace tavora::server::testing

// The catalogue lookup on its own, free of the screens, so that it can be fuzzed by itself.
#include "account/MessageCatalogue.h"
#include "account/ServiceReply.h"

namespace tavora {

std::string lookupMessage(const pugi::xml_document& catalogue, int id) {
    pugi::xml_node root = catalogue.document_element();
    for (pugi::xml_node record : root.children()) {
        if (record.type() != pugi::node_element) continue;
        auto recordId = parseInteger(elementText(childElement(record, "MessageID")));
        if (recordId && *recordId == id) return elementText(childElement(record, "MessageText"));
    }
    return {};
}

}  // namespace tavora

#include <set>
#include <sstream>

#include "account/MessageCatalogue.h"
#include "account/ServiceReply.h"
#include "tests/fuzz/FuzzEntries.h"

namespace tavora::fuzz {

namespace {

// The ids the account screens ask for, and every id the records carry that fits an int.
std::set<int> idsToAsk(const pugi::xml_document& doc) {
    std::set<int> ids = {0, -1, 3, 4, 5, 6, 9, 84, 86};
    for (pugi::xml_node record : doc.document_element().children())
        if (auto id = parseInteger(elementText(childElement(record, "MessageID"))))
            if (*id >= -2147483647 && *id <= 2147483647) ids.insert(static_cast<int>(*id));
    return ids;
}

// Whether some record of the catalogue carries this id and this text.
bool someRecordHas(const pugi::xml_document& doc, int id, const std::string& text) {
    for (pugi::xml_node record : doc.document_element().children()) {
        auto recordId = parseInteger(elementText(childElement(record, "MessageID")));
        if (recordId && *recordId == id && elementText(childElement(record, "MessageText")) == text)
            return true;
    }
    return false;
}

}  // namespace

std::string messageCatalogue(std::string_view input) {
    pugi::xml_document doc;
    // As the game does: a reply that does not load leaves an empty catalogue, and what the
    // parser kept of it is never asked.
    if (!loadWellFormed(doc, std::string(input))) {
        if (!lookupMessage(pugi::xml_document(), 3).empty())
            return "an empty catalogue gave a message";
        return {};
    }
    // The catalogue written out and read again must answer the same.
    std::ostringstream saved;
    doc.save(saved, "", pugi::format_raw);
    pugi::xml_document reread;
    const bool rereadOk = loadWellFormed(reread, saved.str());
    for (int id : idsToAsk(doc)) {
        const std::string text = lookupMessage(doc, id);
        if (!text.empty() && !someRecordHas(doc, id, text))
            return "a message that no record of that id carries";
        if (lookupMessage(doc, id) != text) return "the same question answered twice differently";
        if (rereadOk && lookupMessage(reread, id) != text)
            return "the saved catalogue answers differently";
    }
    return {};
}

}  // namespace tavora::fuzz

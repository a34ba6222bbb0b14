/*
 * Fetches the service's messages into root.MessageXML and looks texts up there, with a null
 * pointer, set when the request fails, as the sign for the fallback text.
 */
#include "account/MessageCatalogue.h"

#include <memory>

#include "account/ServiceReply.h"
#include "account/ServiceRequest.h"
#include "app/AppRoot.h"
#include "app/Modules.h"

namespace tavora {

bool catalogueMissing(const AppRoot& root) { return root.MessageXML == nullptr; }

std::string screenMessage(const AppRoot& root, int id) {
    if (catalogueMissing(root)) return kFallbackText;
    return lookupMessage(*root.MessageXML, id);
}

namespace {

void messageLoad(AppRoot& root, const std::string& body) {
    auto doc = std::make_shared<pugi::xml_document>();
    // A reply that is not well-formed XML leaves the catalogue empty.
    if (!loadWellFormed(*doc, body)) return;
    root.MessageXML = std::move(doc);
}

void messAgeError(AppRoot& root) { root.MessageXML = nullptr; }

}  // namespace

void fetchMessageCatalogue(AppRoot& root) {
    // The callbacks hold a bare pointer; the weak owner passed to callService keeps them from
    // running once the root is gone.
    AppRoot* r = &root;
    callService(
        root, "GetAllMessageList", {{"ProductID", kProductNumber}}, root.weak_from_this(),
        [r](const std::string& body) { messageLoad(*r, body); }, [r] { messAgeError(*r); });
}

}  // namespace tavora

/*
 * Fetches the message catalogue into the root and chooses the text a screen shows for a message
 * id. The state lives in root.MessageXML alone: null after a failed request, a document without a
 * root element until a readable reply comes, and a filled document afterwards.
 */
#include "account/MessageCatalogue.h"

#include <memory>

#include "account/ServiceReply.h"
#include "account/ServiceRequest.h"
#include "app/AppRoot.h"
#include "app/Modules.h"

namespace tavora {

bool catalogueMissing(const AppRoot& root) { return root.MessageXML == nullptr; }

bool catalogueLoaded(const AppRoot& root) {
    return root.MessageXML && root.MessageXML->document_element();
}

// Missing is tested first because catalogueLoaded is also false for null, and a failed request
// must give the connectivity text. Once loaded, an id without a record gives "" and not the plain
// text.
std::string screenMessage(const AppRoot& root, int id) {
    if (catalogueMissing(root)) return kFallbackText;
    if (!catalogueLoaded(root)) return plainMessage(id);
    return lookupMessage(*root.MessageXML, id);
}

std::string plainMessage(int id) {
    switch (id) {
        case message::kNameAndPasswordEmpty:
            return "Please type your user name and your password.";
        case message::kNameEmpty:
        case message::kForgotNameEmpty:
            return "Please type your user name.";
        case message::kPasswordEmpty:
            return "Please type your password.";
        case message::kAddressInvalid:
            return "Please type a whole e-mail address, such as name@example.com.";
        case message::kPasswordInvalid:
            return "Please choose another password.";
        case message::kRegistered:
            return "Thank you for signing up.";
        default:
            return "Please check what you typed.";
    }
}

namespace {

void messageLoad(AppRoot& root, const std::string& body) {
    // Parsed into a separate document, so an unreadable body never touches the one the screens are
    // reading.
    auto doc = std::make_shared<pugi::xml_document>();
    // A reply that is not well-formed XML leaves the catalogue empty.
    if (!loadWellFormed(*doc, body)) return;
    root.MessageXML = std::move(doc);
}

// Null is the mark that catalogueMissing tests for.
void messAgeError(AppRoot& root) { root.MessageXML = nullptr; }

}  // namespace

void fetchMessageCatalogue(AppRoot& root) {
    AppRoot* r = &root;
    callService(
        root, "GetAllMessageList", {{"ProductID", kProductNumber}}, root.weak_from_this(),
        [r](const std::string& body) { messageLoad(*r, body); }, [r] { messAgeError(*r); });
}

}  // namespace tavora

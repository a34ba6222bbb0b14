// The home-screen announcement: at each entry to the home screen the account web service is asked
// for a page, which opens in the root's overlay only when the sum gate was answered right.
#include <pugixml.hpp>

#include "account/ServiceReply.h"
#include "account/ServiceRequest.h"
#include "app/AppRoot.h"
#include "app/Modules.h"
#include "web/OverlayPieces.h"

namespace tavora {

namespace {

// The page address: the text of the first `URL` element under the document element; "" when
// there is none. nullopt when the reply is not one XML document.
std::optional<std::string> announcementAddress(const std::string& body) {
    pugi::xml_document doc;
    if (!loadWellFormed(doc, body)) return std::nullopt;
    pugi::xml_node url = childElement(doc.document_element(), "URL");
    return url ? elementText(url) : std::string();
}

}  // namespace

void sendAnnouncementRequest(AppRoot& root) {
    std::string userId;
    if (root.ScoreDetails)
        if (auto stored = root.ScoreDetails->readText("zandriluserid")) userId = *stored;
    AppRoot* r = &root;
    callService(
        root, "GetAnnouncement",
        {{"ProductId", kProductNumber}, {"UserId", userId}, {"DeviceToken", root.DeviceTokenUDID}},
        root.weak_from_this(), [r](const std::string& body) { r->usergetpopuponDB(body); },
        [r] { r->CheckConnectivitygetpopup(); });
}

void AppRoot::usergetpopuponDB(const std::string& body) {
    auto address = announcementAddress(body);
    if (!address) return;  // a reply that cannot be read changes nothing
    if (!popupcheck) {
        // A preloader an earlier overlay left behind goes, whatever the address.
        overlay::removePiece(*this, overlay::kPreloader);
        return;
    }
    if (!address->empty()) PopupAnnouncement(*address);
}

void AppRoot::CheckConnectivitygetpopup() {}

}  // namespace tavora

// The home-screen announcement: at each entry to the home screen the account web service is asked
// for a page, which opens in the root's overlay only when the sum gate was answered right.
#include "account/ServiceRequest.h"
#include "app/AppRoot.h"
#include "app/Modules.h"
#include "reporting/AnnouncementReplies.h"
#include "web/OverlayPieces.h"

namespace tavora {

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

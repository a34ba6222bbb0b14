// The home-screen announcement: at each entry to the home screen the account web service is asked
// for a page, which opens in the root's overlay only when the sum gate was answered right.
#include "account/ServiceRequest.h"
#include "app/AppRoot.h"
#include "app/Modules.h"
#include "reporting/AnnouncementReplies.h"
#include "web/HomeOverlay.h"
#include "web/OverlayPieces.h"

namespace tavora {

void sendAnnouncementRequest(AppRoot& root) {
    // Each entry begins a stay of its own: whatever the entry before asked for, and any page of it
    // still loading, ends here, so a page opens only after a right sum of this entry.
    std::weak_ptr<HomePage> stay = beginHomeStay(root);
    std::string userId;
    if (root.ScoreDetails)
        if (auto stored = root.ScoreDetails->readText("zandriluserid")) userId = *stored;
    AppRoot* r = &root;
    auto ofThisStay = [r, stay] { return stay.lock() && stay.lock() == r->homePage; };
    callService(
        root, "GetAnnouncement",
        {{"ProductId", kProductNumber}, {"UserId", userId}, {"DeviceToken", root.DeviceTokenUDID}},
        stay,
        [r, ofThisStay](const std::string& body) {
            if (ofThisStay()) r->usergetpopuponDB(body);
        },
        [r, ofThisStay] {
            if (ofThisStay()) r->CheckConnectivitygetpopup();
        });
}

void AppRoot::usergetpopuponDB(const std::string& body) {
    auto address = announcementAddress(body);
    if (!address) return;  // a reply that cannot be read changes nothing
    if (!popupcheck) {
        // A preloader an earlier overlay left behind goes, whatever the address; one of an
        // overlay still open stays its own.
        overlay::removeStray(*this, overlay::kPreloader);
        return;
    }
    if (!address->empty()) PopupAnnouncement(*address);
}

void AppRoot::CheckConnectivitygetpopup() {}

}  // namespace tavora

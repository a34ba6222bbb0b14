// The forgot-password panel and the support mail link of the login screen.
#include "account/CreateItems.h"
#include "account/LoginScreen.h"
#include "account/MessageCatalogue.h"
#include "account/Overlays.h"
#include "account/ServiceReply.h"
#include "account/ServiceRequest.h"
#include "app/AppRoot.h"
#include "app/Widgets.h"
#include "platform/core/Runtime.h"

namespace tavora {

// The panel becomes a child named "forgetpass_mc", and that name is the only record that it is
// open. The guard at the top therefore keeps a second tap from stacking another panel, which a
// lookup by name could not tell from the first.
void LoginScreen::forget_normal_user() {
    if (forgotPanel()) return;  // already open
    screenBuilder(root_).loadLibraryClip("forgotscreen_mc", "forgetpass_mc", 0, 0, *this, 768,
                                         1024);
    // loadLibraryClip returns nothing and adds nothing for an unknown class, so the panel has to
    // be looked up again before it is wired.
    tv::Container* panel = forgotPanel();
    if (!panel) return;
    if (auto* submit = panel->getChildByName("forgotsubmit"))
        setClick(*submit, [this] { forgotsubmitclick(); });
    if (auto* close = panel->getChildByName("forgotclose"))
        setClick(*close, [this] { forgotcloseclick(); });
}

void LoginScreen::forgotsubmitclick() {
    tv::Container* panel = forgotPanel();
    auto* nameBox = panel ? panel->child<tv::TextBox>("Forgot_uname") : nullptr;
    std::string userName = nameBox ? nameBox->text() : "";
    if (userName.empty()) {
        showMessage(message::kForgotNameEmpty);
        return;
    }
    // Raised before the call because both reply handlers, forgetSucessonNewDB and
    // CheckConnectivity, start by taking one indicator away.
    ShowLoginPreloader();
    auto* screen = this;
    callService(
        root_, "ForgotPassword", {{"UserName", userName}}, weak_from_this(),
        [screen](const std::string& body) { screen->forgetSucessonNewDB(body); },
        [screen] { screen->CheckConnectivity(); });
}

void LoginScreen::forgetSucessonNewDB(const std::string& body) {
    hideBusyIndicator(*this);
    ServiceReply reply = readServiceReply(body);
    if (!reply.wellFormed) return;  // the panel stays open for another try
    // Kept in a member because onClosepopup reads it later, when the player closes the popup: "S"
    // also removes the panel and empties the login boxes.
    strMessageTYpe = reply.messageType;
    strMessageText = reply.messageText;
    showMessagePopup(root_, *this, strMessageText, [this] { onClosepopup(); });
}

void LoginScreen::forgotcloseclick() {
    if (tv::Container* panel = forgotPanel()) removeChild(panel);
}

void LoginScreen::supportlink() {
    if (tv::UrlOpener* urls = root_.runtime.services().urls) urls->open(email);
}

}  // namespace tavora

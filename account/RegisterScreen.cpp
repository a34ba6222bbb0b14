/*
 * Runs the registration form: it checks the typed values, sends "UserRegistration" and returns to
 * "Login" after success or a tap on the close button. The form is a child of "mcParent", which
 * also carries the backdrop and heading, so leaving takes both containers down. A submit disarms
 * its own button first, and from then on each outcome ends in a popup whose close handler either
 * arms the buttons again or leaves. The values read at submit stay in members, because accept()
 * needs them once the reply is in.
 */
#include "account/RegisterScreen.h"

#include "account/AccountArt.h"
#include "account/AccountRules.h"
#include "account/CreateItems.h"
#include "account/MessageCatalogue.h"
#include "account/Overlays.h"
#include "account/RememberedLogin.h"
#include "account/ServiceReply.h"
#include "account/ServiceRequest.h"
#include "app/AppRoot.h"
#include "app/Widgets.h"
#include "platform/core/Runtime.h"

namespace tavora {

namespace {

constexpr const char* kRoleId = "6";
constexpr double kLeft = 312, kWidth = 400;
// The boxes onClosepopup1 empties; the names must match those given in build().
constexpr const char* kInputBoxes[] = {"FirstName", "Password", "Email"};

tv::TextFormat registerFormat() { return textFormat("Arial", 18); }

}  // namespace

RegisterScreen::RegisterScreen(AppRoot& root) : tv::Container("mcRegister"), root_(root) {}

std::shared_ptr<RegisterScreen> RegisterScreen::enter(AppRoot& root) {
    // The root's direct child is "mcParent", so a leftover is sought under that name and not
    // "mcRegister".
    if (auto* stale = root.getChildByName("mcParent")) root.removeChild(stale);
    auto outer = std::make_shared<tv::Container>("mcParent");
    addFormBackdrop(*outer, root.runtime.assets());
    outer->addChild(makeLabel("heading", "Create an account",
                              {kFormCard.x, kFormCard.y + 18, kFormCard.w, 46}, 30,
                              tv::Color::rgb(palette::kInk), tv::TextAlign::Center, true));
    auto screen = std::make_shared<RegisterScreen>(root);
    outer->addChild(screen);
    root.addChild(outer);
    // Building comes last, when the screen is already owned by a shared_ptr and attached to the
    // root.
    screen->build();
    return screen;
}

void RegisterScreen::build() {
    CreateItems& items = screenBuilder(root_);
    using namespace palette;

    // The card's right edge is 212 + 600 = 812, so the 72 wide button starts at 728 and ends at
    // 800, 12 units inside the card.
    items.loadLibraryClip("mc_Close", "mc_Close", kFormCard.right() - 84, kFormCard.y + 10, *this,
                          72, 72);
    // Centred under the fields: 312 + (400 - 240) / 2 = 392.
    items.loadLibraryClip("whysignup_mc", "whysignup", kLeft + (kWidth - 240) / 2, 582, *this, 56,
                          240);

    // Each input box starts where its label ends, for example 210 + 34 = 244, and the rows repeat
    // every 82 units.
    items.CreateTextBox("lblFirstName", "Username*", "", kLeft, 210, kWidth, 34, true, kInk, 0,
                        *this, registerFormat());
    items.CreateTextBox("lblPassword", "Password*", "", kLeft, 292, kWidth, 34, true, kInk, 0,
                        *this, registerFormat());
    items.CreateTextBox("lblEmail", "Email Address", "", kLeft, 374, kWidth, 34, true, kInk, 0,
                        *this, registerFormat());
    items.CreateTextBox("FirstName", "", "input", kLeft, 244, kWidth, 42, false, kBlack, kWhite,
                        *this, registerFormat());
    items.CreateTextBox("Password", "", "input", kLeft, 326, kWidth, 42, false, kBlack, kWhite,
                        *this, registerFormat());
    items.CreateTextBox("Email", "", "input", kLeft, 408, kWidth, 42, false, kBlack, kWhite, *this,
                        registerFormat());
    if (auto* password = box("Password")) password->masked = true;

    // The library class is "mc_Submit_new" but the instance is named "mc_Submit", the name the
    // listener methods look for.
    items.loadLibraryClip("mc_Submit_new", "mc_Submit", kLeft + (kWidth - 240) / 2, 480, *this, 84,
                          240);
    assignListener_registration();
}

// Separate from assignListener_registration so that onClosepopupReg can restore just the button
// RegisterTeacher disarmed.
void RegisterScreen::armSubmit() {
    if (auto* submit = getChildByName("mc_Submit"))
        setClick(*submit, [this] { RegisterTeacher(); });
}

void RegisterScreen::assignListener_registration() {
    armSubmit();
    if (auto* close = getChildByName("mc_Close")) setClick(*close, [this] { informationClose1(); });
    if (auto* why = getChildByName("whysignup")) setClick(*why, [this] { whysignupclick(); });
}

void RegisterScreen::removeListeners_registration() {
    for (const char* name : {"mc_Submit", "mc_Close", "whysignup"})
        if (auto* button = getChildByName(name)) clearClick(*button);
}

// Disarming before the checks keeps a second tap from sending the same registration again while
// the first is out.
void RegisterScreen::RegisterTeacher() {
    if (auto* submit = getChildByName("mc_Submit")) clearClick(*submit);
    checkData();
}

void RegisterScreen::checkData() {
    // Copied now so that accept() remembers the values that were sent, even if the boxes change
    // before the reply.
    strFirstName = box("FirstName") ? box("FirstName")->text() : "";
    strPassword = box("Password") ? box("Password")->text() : "";
    strEmailId = box("Email") ? box("Email")->text() : "";

    // Ends before any request. Only the submit button is off at this point and the typed text is
    // kept, unlike after showErrorMessage1.
    if (catalogueMissing(root_)) {
        showMessagePopup(root_, *this, kFallbackText, [this] { onClosepopupReg(); });
        return;
    }
    if (strFirstName.empty() && strPassword.empty())
        return showErrorMessage1(message::kNameAndPasswordEmpty);
    if (strFirstName.empty()) return showErrorMessage1(message::kNameEmpty);
    if (strPassword.empty()) return showErrorMessage1(message::kPasswordEmpty);

    // Raised before the rules run, because a failed rule goes through showErrorMessage1, which
    // takes one indicator away. The earlier empty-field errors have none to remove.
    ShowPreloader();
    // With an address given only the address rule applies; without one, the password rule.
    bool valid = strEmailId.empty() ? validPass() : validateEmail1();
    // The failed rule has already opened its popup, so there is nothing more to do here.
    if (!valid) return;
    auto* screen = this;
    callService(
        root_, "UserRegistration",
        {{"UserName", strFirstName},
         {"EmailId", strEmailId},
         {"Password", strPassword},
         {"RoleID", kRoleId},
         {"ProfileImagePath", ""},
         {"ProductID", kProductNumber}},
        weak_from_this(),
        [screen](const std::string& body) { screen->showRegistrationResult(body); },
        [screen] { screen->checkConnectivity1(); });
}

bool RegisterScreen::validateEmail1() {
    if (isValidEmailAddress(strEmailId)) return true;
    showErrorMessage1(message::kAddressInvalid);
    return false;
}

bool RegisterScreen::validPass() {
    if (isValidPassword(strPassword)) return true;
    showErrorMessage1(message::kPasswordInvalid);
    return false;
}

void RegisterScreen::showErrorMessage1(const std::string& text) {
    hideBusyIndicator(*this);
    removeListeners_registration();
    showMessagePopup(root_, *this, text, [this] { onClosepopup1(); });
}

// The overload for catalogue ids: its popup can change from the plain text to the catalogue's once
// that arrives, while the string overload shows a fixed text. Both lead to onClosepopup1, which
// empties the form.
void RegisterScreen::showErrorMessage1(int catalogueId) {
    hideBusyIndicator(*this);
    removeListeners_registration();
    showCatalogueMessage(root_, *this, catalogueId, [this] { onClosepopup1(); });
}

void RegisterScreen::showRegistrationResult(const std::string& body) {
    ServiceReply reply = readServiceReply(body);
    if (reply.wellFormed && (reply.messageType == "E" || reply.messageType == "F"))
        return showErrorMessage1(reply.messageText);
    // A root that holds elements counts as 0 and is accepted unless its type was "E" or "F".
    // Otherwise the root's own text decides: 12 is accepted, -1 gets the fallback text.
    long long value = reply.rootHasElements ? 0 : integerOrZero(reply.rootText);
    // A reply that is not XML, or a negative number, is answered like a failed request.
    if (!reply.wellFormed || value < 0) return showErrorMessage1(kFallbackText);
    accept();
}

void RegisterScreen::accept() {
    // LoginScreen::prefill fills its boxes only while this flag is set, so the flag and the
    // remembered login together carry the new account over to the login form.
    root_.isSignout = true;
    hideBusyIndicator(*this);
    rememberLogin(root_, strFirstName, strPassword);
    removeListeners_registration();
    showCatalogueMessage(root_, *this, message::kRegistered, [this] { onClosepopuponSIgnUP(); });
}

void RegisterScreen::ShowPreloader() { showBusyIndicator(root_, *this); }

void RegisterScreen::checkConnectivity1() { showErrorMessage1(kFallbackText); }

// Every error popup that disarmed all three buttons closes here, so all three are armed again.
void RegisterScreen::onClosepopup1() {
    for (const char* name : kInputBoxes)
        if (auto* input = box(name)) input->setText("");
    assignListener_registration();
}

void RegisterScreen::onClosepopupReg() { armSubmit(); }

void RegisterScreen::onClosepopuponSIgnUP() { leaveToLogin(); }

void RegisterScreen::informationClose1() { leaveToLogin(); }

void RegisterScreen::leaveToLogin() {
    // Removing the screen from its parent may drop the last other reference, yet root_ is still
    // read below.
    auto keepAlive = self();
    if (auto* close = getChildByName("mc_Close")) removeChild(close);
    // Fetched before the removal, while the screen is still attached and parent() leads to the
    // outer container.
    tv::Container* outer = parent();
    if (outer) outer->removeChild(this);
    if (outer && outer->parent() == &root_) root_.removeChild(outer);
    root_.gotoAndPlay("Login");
}

void RegisterScreen::whysignupclick() {
    screenBuilder(root_).loadLibraryClip("whysignupscreen_mc", "whysignupscr_mc", 0, 0, *this, 768,
                                         1024);
    // The panel is found by its instance name because loadLibraryClip returns nothing; if the
    // class is unknown, the tap has no effect.
    if (auto* panel = child<tv::Container>("whysignupscr_mc"))
        if (auto* close = panel->getChildByName("whysignup_close"))
            setClick(*close, [this] { whysignupclose_click(); });
}

void RegisterScreen::whysignupclose_click() {
    if (auto* panel = getChildByName("whysignupscr_mc")) removeChild(panel);
}

}  // namespace tavora

/*
 * Runs the login form from building its boxes and buttons to leaving for "home_intro" or
 * "Register". A submit with both boxes filled sends "LoginUser", and a positive user id in the
 * reply is stored with the tick state before the screen removes itself. The four buttons are wired
 * from one table, so they can be disarmed together after an input error or an "E" reply and armed
 * again by onClosepopup. The forgot-password replies end in that same close handler, which uses
 * strMessageTYpe to decide how much to clear.
 */
#include "account/LoginScreen.h"

#include "account/AccountArt.h"
#include "account/CreateItems.h"
#include "account/MessageCatalogue.h"
#include "account/Overlays.h"
#include "account/RememberedLogin.h"
#include "account/ServiceReply.h"
#include "account/ServiceRequest.h"
#include "account/SupportMail.h"
#include "app/AppRoot.h"
#include "app/Widgets.h"

namespace tavora {

namespace {

// The screen's buttons and what each does.
constexpr std::pair<const char*, void (LoginScreen::*)()> kButtons[] = {
    {"mc_Submit", &LoginScreen::CheckAuthenticity},
    {"mc_Register", &LoginScreen::DoRegister},
    {"forgot", &LoginScreen::forget_normal_user},
    {"support", &LoginScreen::supportlink},
};
// Centres the fields on kFormCard: the card starts at 212 and is 600 wide, so a 400 wide field
// starts at 212 + (600 - 400) / 2 = 312.
constexpr double kLeft = 312, kWidth = 400;

tv::TextFormat loginFormat() { return textFormat("Arial", 22); }

}  // namespace

LoginScreen::LoginScreen(AppRoot& root) : tv::Container("mcLogin"), root_(root) {}

// Use this rather than a bare constructor: self() and weak_from_this() need the screen to be owned
// by a shared_ptr. A leftover "mcLogin" goes first, so the root holds one screen of that name.
std::shared_ptr<LoginScreen> LoginScreen::enter(AppRoot& root) {
    if (auto* stale = root.getChildByName("mcLogin")) root.removeChild(stale);
    auto screen = std::make_shared<LoginScreen>(root);
    root.addChild(screen);
    screen->strMessageTYpe.clear();
    screen->strMessageText.clear();
    screen->build();
    return screen;
}

// Children stack in the order they are added. The steps that look children up by name (masking,
// prefill, assignListener, the tick box) must follow the creation of those children, because a
// missing name is skipped silently.
void LoginScreen::build() {
    CreateItems& items = screenBuilder(root_);
    using namespace palette;

    items.loadLibraryClip("title_mc", "title", 0, 0, *this, 768, 1024);
    // Sizes are passed height first. The two links are 280 wide and meet at x = 512, spanning 232
    // to 792.
    items.loadLibraryClip("forgotpass_mc", "forgot", 232, 590, *this, 56, 280);
    items.loadLibraryClip("support_mc", "support", 512, 590, *this, 56, 280);
    items.CreateTextBox("lblFirstName", "Username", "", kLeft, 212, kWidth, 40, true, kInk, 0,
                        *this, loginFormat());
    items.CreateTextBox("lblPassword", "Password", "", kLeft, 304, kWidth, 40, true, kInk, 0, *this,
                        loginFormat());
    items.loadLibraryClip("keepme_tick_mc", "keepme", kLeft, 408, *this, 48, 346);
    // The tick box is wired apart from kButtons, so removeListeners_login leaves it working.
    if (auto* tick = tickBox()) setClick(*tick, [this] { check_tick_keeme(); });
    items.CreateTextBox("UserId", "", "input", kLeft, 252, kWidth, 46, false, kBlack, kWhite, *this,
                        loginFormat());
    items.CreateTextBox("Password", "", "input", kLeft, 344, kWidth, 46, false, kBlack, kWhite,
                        *this, loginFormat());
    if (auto* password = passwordBox()) password->masked = true;

    prefill();

    items.loadLibraryClip("mc_Submit", "mc_Submit", 262, 480, *this, 84, 240);
    items.loadLibraryClip("mc_Register", "mc_Register", 522, 480, *this, 84, 240);
    assignListener();

    email = mailtoLink(supportAddress(), kSupportSubject);
    // Frame 1 is unticked and frame 2 ticked, so each entry starts unticked.
    if (auto* tick = tickBox()) tick->haltAt(1);
}

// Runs only while isSignout is set. RegisterScreen::accept sets it too, which is how a new account
// arrives here with its name and password filled in.
void LoginScreen::prefill() {
    if (!root_.isSignout) return;
    std::string userName = rememberedUserName(root_);
    std::string password = rememberedPassword(root_);
    if (!userName.empty() && userNameBox()) userNameBox()->setText(userName);
    if (!password.empty() && passwordBox()) passwordBox()->setText(password);
}

void LoginScreen::assignListener() {
    // The init-capture copies the member pointer, since C++17 does not let a lambda capture a
    // structured binding by its plain name.
    for (auto [name, handler] : kButtons)
        if (auto* button = getChildByName(name))
            setClick(*button, [this, handler = handler] { (this->*handler)(); });
}

void LoginScreen::removeListeners_login() {
    for (auto [name, handler] : kButtons)
        if (auto* button = getChildByName(name)) clearClick(*button);
}

void LoginScreen::check_tick_keeme() {
    tv::Clip* tick = tickBox();
    if (!tick) return;
    tick->haltAt(tick->currentFrame() == 1 ? 2 : 1);
}

void LoginScreen::showMessage(const std::string& text) {
    showMessagePopup(root_, *this, text, [this] { onClosepopup(); });
}

void LoginScreen::showMessage(int id) {
    showCatalogueMessage(root_, *this, id, [this] { onClosepopup(); });
}

void LoginScreen::CheckAuthenticity() {
    std::string userName = userNameBox() ? userNameBox()->text() : "";
    std::string password = passwordBox() ? passwordBox()->text() : "";
    if (!userName.empty() && !password.empty()) {
        ShowLoginPreloader();
        auto* screen = this;
        callService(
            root_, "LoginUser", {{"UserName", userName}, {"Password", password}}, weak_from_this(),
            [screen](const std::string& body) { screen->LoginSuccessONNewDB(body); },
            [screen] { screen->CheckConnectivity(); });
        // Remembered before any reply, whatever the reply will be.
        rememberLogin(root_, userName, password);
        return;
    }
    // A missing catalogue is reported as lost connectivity, whichever box is empty.
    if (catalogueMissing(root_))
        showMessage(kFallbackText);
    else if (userName.empty() && password.empty())
        showMessage(message::kNameAndPasswordEmpty);
    else if (userName.empty())
        showMessage(message::kNameEmpty);
    else
        showMessage(message::kPasswordEmpty);
    // The buttons stay off until the popup's close button runs onClosepopup, which arms them
    // again.
    removeListeners_login();
}

void LoginScreen::LoginSuccessONNewDB(const std::string& body) {
    // CheckLogin takes the screen off the root, which may drop the last other reference while this
    // method is still running.
    auto keepAlive = self();
    hideBusyIndicator(*this);
    ServiceReply reply = readServiceReply(body);
    long long userId = integerOrZero(reply.firstChildUserId);
    if (userId > 0) {
        storeAndCommit(root_, "zandriluserid", std::to_string(userId));
        // The tick is read before CheckLogin leaves the screen; without a tick box "1" is stored.
        bool ticked = tickBox() && tickBox()->currentFrame() == 2;
        storeAndCommit(root_, "keepMc", ticked ? "2" : "1");
        CheckLogin();
        return;
    }
    if (reply.messageType == "E") {
        showMessage(reply.messageText);
        removeListeners_login();
    }
}

void LoginScreen::ShowLoginPreloader() { showBusyIndicator(root_, *this); }

void LoginScreen::CheckConnectivity() {
    hideBusyIndicator(*this);
    showMessage(kFallbackText);
}

// Reads root_ after the removal, so the caller must hold a reference, as LoginSuccessONNewDB does.
void LoginScreen::CheckLogin() {
    removeFromRoot();
    root_.gotoAndPlay("home_intro");
}

void LoginScreen::DoRegister() {
    auto keepAlive = self();
    removeFromRoot();
    root_.gotoAndPlay("Register");
}

void LoginScreen::removeFromRoot() {
    // The parent test makes a second call do nothing.
    if (parent() == &root_) root_.removeChild(this);
}

// Follow-up of every popup this screen opens, for login and forgotten password alike. The typed
// name in an open panel is cleared in each case; the panel itself and the login boxes only go when
// the stored type is "S".
void LoginScreen::onClosepopup() {
    tv::Container* panel = forgotPanel();
    if (panel)
        if (auto* name = panel->child<tv::TextBox>("Forgot_uname")) name->setText("");
    if (strMessageTYpe == "S") {
        if (panel) removeChild(panel);
        if (userNameBox()) userNameBox()->setText("");
        if (passwordBox()) passwordBox()->setText("");
    }
    assignListener();
}

}  // namespace tavora

/*
 * Arms the home screen's sign-out button and runs the dialog it opens. The button's handler owns
 * the SignOut, which owns the dialog, so one dialog serves repeated clicks until that handler
 * goes. Yes and No both take the dialog off the root; Yes also goes on to the login screen.
 */
#include "account/SignOut.h"

#include "account/RememberedLogin.h"
#include "app/AppRoot.h"
#include "app/Widgets.h"
#include "platform/core/Runtime.h"

namespace tavora {

void SignOut::signoutclick() {
    auto* dialog = dynamic_cast<tv::Container*>(mc_signout.get());
    if (!dialog) return;
    root_.addChild(mc_signout);
    if (auto* text = dialog->child<tv::TextBox>("signout_txt"))
        text->setText(rememberedUserName(root_) + kSignOutQuestion);
    // The dialog's buttons hold weak references, because SignOut owns the dialog and a strong one
    // would close a circle.
    std::weak_ptr<SignOut> weak = weak_from_this();
    if (auto* yes = dialog->getChildByName("btnYes"))
        setClick(*yes, [weak] {
            if (auto signOut = weak.lock()) signOut->onYesSign_mc();
        });
    if (auto* no = dialog->getChildByName("btnNo"))
        setClick(*no, [weak] {
            if (auto signOut = weak.lock()) signOut->onNoSign_mc();
        });
}

void SignOut::onYesSign_mc() {
    auto keepAlive = shared_from_this();  // leaving the home screen drops the button that owns us
    root_.isSignout = false;
    removeDialog();
    // AppRoot's position 4 goes on to "logicalquestion" only for "2", so this value leads to
    // "Login" there.
    storeAndCommit(root_, "keepMc", "1");
    root_.gotoAndPlay("Login");
}

void SignOut::onNoSign_mc() { removeDialog(); }

void SignOut::removeDialog() {
    if (mc_signout && mc_signout->parent() == &root_) root_.removeChild(mc_signout.get());
}

void armSignOut(AppRoot& root, tv::Container& home) {
    auto* button = home.getChildByName("signout");
    if (!button) return;
    auto dialog = root.runtime.assets().make("signout_mc");
    if (!dialog) return;
    // The button's handler owns the dialog for this visit of the home screen.
    auto signOut = std::make_shared<SignOut>(root, std::move(dialog));
    setClick(*button, [signOut] { signOut->signoutclick(); });
}

}  // namespace tavora

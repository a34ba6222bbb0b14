// The app's activate/deactivate events, the hardware keys and the quit confirmation.
#include "app/AppRoot.h"
#include "app/Widgets.h"
#include "platform/core/Runtime.h"
#include "web/Overlay.h"

namespace tavora {

void AppRoot::subscribeLifecycleAndKeys() {
    auto& services = runtime.services();
    std::string arch = services.device ? services.device->cpuArchitecture() : "";
    std::string os = services.device ? services.device->osDescription() : "";
    bool listen = false;
    if (arch == "ARM") {
        if (services.lifecycle) {
            services.lifecycle->onActivate = [this] { handleActivate(); };
            services.lifecycle->onDeactivate = [this] { handleDeactivate(); };
        }
        listen = true;  // application-level keys
    }
    if (os.substr(0, 6) != "iphone") listen = true;  // stage- and application-level keys
    // Once listening, a key press reaches the root at both levels and is handled once.
    if (listen) listenToKeys();
}

void AppRoot::handleActivate() {
    runtime.services().audio->setVolume(1);
    if (auto* lc = runtime.services().lifecycle) lc->keepAwake(true);
}

void AppRoot::handleDeactivate() {
    runtime.services().audio->setVolume(0);
    if (auto* lc = runtime.services().lifecycle) lc->keepAwake(false);
}

void AppRoot::listenToKeys() {
    stopListeningToKeys();
    for (tv::KeyLevel level : {tv::KeyLevel::Stage, tv::KeyLevel::Application})
        keyListeners_.push_back(
            runtime.input().listenKeys(level, [this](tv::Key key) { handleKeyDown(key); }));
}

void AppRoot::stopListeningToKeys() {
    for (auto id : keyListeners_) runtime.input().unlistenKeys(id);
    keyListeners_.clear();
}

void AppRoot::handleKeyDown(tv::Key key) {
    stopListeningToKeys();
    switch (key) {
        case tv::Key::Back:
        case tv::Key::Home:
        case tv::Key::Menu:
            // Listening stays off until the dialog's "no" closes it.
            if (!getChildByName("QuitConfirmation")) showConfirmation();
            break;
        case tv::Key::Search:
        case tv::Key::Other:
            listenToKeys();
            break;
    }
}

void AppRoot::showConfirmation() {
    auto dialog =
        std::dynamic_pointer_cast<tv::Container>(runtime.assets().make("QuitConfirmation"));
    if (!dialog) return;
    dialog->name = "QuitConfirmation";
    if (webView && webView->attached()) webView->detach();
    // The overlay's page is drawn above everything and would hide the dialog: it steps aside
    // while the dialog is up and comes back after "no".
    overlay::stepAsideForDialog(*this);
    addChild(dialog);
    std::weak_ptr<tv::Container> weakDialog = dialog;
    confirmationTopCallback_ = runtime.scheduler().everyFrame(dialog, [this, weakDialog] {
        if (auto d = weakDialog.lock()) bringToTop(d.get());
    });
    tv::DisplayObject* yes = dialog->getChildByName("btnYes");
    tv::DisplayObject* no = dialog->getChildByName("btnNo");
    if (yes)
        setClick(*yes, [this] {
            if (ScoreDetails) ScoreDetails->commit();
            if (auto* lc = runtime.services().lifecycle) lc->exit();
        });
    if (no)
        setClick(*no, [this, weakDialog] {
            auto d = weakDialog.lock();
            if (!d) return;
            runtime.scheduler().cancel(confirmationTopCallback_);
            confirmationTopCallback_ = 0;
            if (auto* y = d->getChildByName("btnYes")) clearClick(*y);
            if (auto* n = d->getChildByName("btnNo")) clearClick(*n);
            removeChild(d.get());
            // Drop whatever page the shared view held, and leave it hidden, unless the site
            // panel still shows it: the site comes back like the announcement pages.
            if (webView && webView != overlay::standingPage(*this) &&
                webView->location() != "about:blank") {
                webView->attach();
                webView->loadHtml("");
                webView->detach();
            }
            overlay::comeBackAfterDialog(*this);
            listenToKeys();
        });
}

}  // namespace tavora

// The app's activate/deactivate events, the hardware keys and the quit confirmation.
#include "app/AppRoot.h"
#include "app/Widgets.h"
#include "platform/core/Runtime.h"
#include "reporting/Score.h"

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
    // An announcement page is drawn above everything and would hide the dialog: it steps aside
    // while the dialog is up and comes back after "no".
    pagesBehindConfirmation_.clear();
    for (const tv::WebViewPtr& page : {pwebview, objScore ? objScore->pwebview : nullptr})
        if (page && page->attached()) {
            page->detach();
            pagesBehindConfirmation_.push_back(page);
        }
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
            // Drop whatever page the view held, and leave it hidden.
            if (webView && webView->location() != "about:blank") {
                webView->attach();
                webView->loadHtml("");
                webView->detach();
            }
            for (auto& weakPage : pagesBehindConfirmation_)
                if (auto page = weakPage.lock()) page->attach();
            pagesBehindConfirmation_.clear();
            listenToKeys();
        });
}

void AppRoot::putUpPage(const tv::WebViewPtr& page) {
    if (!page || pageIsUp(page)) return;
    tv::DisplayObject* dialog = getChildByName("QuitConfirmation");
    if (!dialog) {
        page->attach();
        return;
    }
    // A page that loads while the dialog is up waits behind it like the pages already up, and
    // the overlay pieces just added go under the dialog at once rather than at the next frame.
    pagesBehindConfirmation_.push_back(page);
    bringToTop(dialog);
}

bool AppRoot::pageIsUp(const tv::WebViewPtr& page) const {
    if (!page) return false;
    if (page->attached()) return true;
    if (!getChildByName("QuitConfirmation")) return false;
    for (const auto& waiting : pagesBehindConfirmation_)
        if (waiting.lock() == page) return true;
    return false;
}

}  // namespace tavora

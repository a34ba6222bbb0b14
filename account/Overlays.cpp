#include "account/Overlays.h"

#include "account/CreateItems.h"
#include "account/MessageCatalogue.h"
#include "app/AppRoot.h"
#include "app/Widgets.h"
#include "platform/core/Runtime.h"

namespace tavora {

namespace {
constexpr const char* kPopupName = "popupmc";
constexpr const char* kBusyName = "Preloader";
// How often a popup with a plain text looks whether the catalogue has come.
constexpr tv::Millis kCatalogueLookMs = 250;

// Puts the catalogue's text for `id` into the popup once the catalogue is in; until then looks
// again every kCatalogueLookMs, for as long as the popup stands.
void followCatalogue(AppRoot& root, const std::shared_ptr<tv::Container>& popup, int id) {
    std::weak_ptr<tv::Container> weakPopup = popup;
    root.runtime.scheduler().after(popup, kCatalogueLookMs, [&root, weakPopup, id] {
        auto shown = weakPopup.lock();
        if (!shown) return;
        if (!catalogueLoaded(root) && !catalogueMissing(root))
            return followCatalogue(root, shown, id);
        if (auto* label = shown->child<tv::TextBox>("lblMsg"))
            label->setText(screenMessage(root, id));
    });
}
}  // namespace

void showMessagePopup(AppRoot& root, tv::Container& container, const std::string& text,
                      std::function<void()> onClose) {
    screenBuilder(root).loadLibraryClip("popup_mc", kPopupName, 0, 0, container, 768, 1024);
    auto& children = container.children();
    // The new clip is expected at the end of the child list; under another name there is no popup
    // to fill.
    if (children.empty() || children.back()->name != kPopupName) return;
    auto popup = std::dynamic_pointer_cast<tv::Container>(children.back());
    if (!popup) return;
    if (auto* label = popup->child<tv::TextBox>("lblMsg")) label->setText(text);
    auto* close = popup->getChildByName("popup_close");
    if (!close) return;
    // The handler sits on a button inside the popup, so a shared_ptr here would make the popup
    // keep itself alive.
    std::weak_ptr<tv::Container> weakPopup = popup;
    setClick(*close, [weakPopup, onClose = std::move(onClose)] {
        if (auto shown = weakPopup.lock())
            if (auto* parent = shown->parent()) parent->removeChild(shown.get());
        if (onClose) onClose();
    });
}

void showCatalogueMessage(AppRoot& root, tv::Container& container, int id,
                          std::function<void()> onClose) {
    showMessagePopup(root, container, screenMessage(root, id), std::move(onClose));
    if (catalogueLoaded(root) || catalogueMissing(root)) return;
    auto& children = container.children();
    if (children.empty() || children.back()->name != kPopupName) return;
    if (auto popup = std::dynamic_pointer_cast<tv::Container>(children.back()))
        followCatalogue(root, popup, id);
}

namespace {
tv::DisplayObject* newestBusyIndicator(tv::Container& container) {
    auto& children = container.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if ((*it)->name == kBusyName) return it->get();
    return nullptr;
}
}  // namespace

// One indicator a request, so each lasts until its own reply. Only the oldest is drawn: two
// spinners turning out of step would look broken, and it is the last to go.
void showBusyIndicator(AppRoot& root, tv::Container& container) {
    if (auto busy = root.runtime.assets().make("Preloader")) {
        busy->name = kBusyName;
        busy->x = 0;
        busy->y = 0;
        // With two requests out, the first indicator is drawn and the second hidden; the first
        // hide takes the second, the next hide the first.
        busy->visible = container.getChildByName(kBusyName) == nullptr;
        container.addChild(busy);
    }
}

void hideBusyIndicator(tv::Container& container) {
    if (auto* busy = newestBusyIndicator(container)) container.removeChild(busy);
}

}  // namespace tavora

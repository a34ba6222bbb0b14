#pragma once
// The two overlays the account screens show around a request: the message popup ("popupmc",
// covering the stage, with `lblMsg` and the close button `popup_close`) and the busy indicator
// ("Preloader").
#include <functional>
#include <string>

namespace tv {
class Container;
class DisplayObject;
}  // namespace tv

namespace tavora {

class AppRoot;

// Places the popup on top of `container` and shows `text`. Its close button removes that popup
// and then runs `onClose`, the screen's own follow-up.
void showMessagePopup(AppRoot& root, tv::Container& container, const std::string& text,
                      std::function<void()> onClose);

// The popup for catalogue message `id` (screenMessage). While the catalogue has not come it
// shows the message's plain text, and the catalogue's own text as soon as it is in.
void showCatalogueMessage(AppRoot& root, tv::Container& container, int id,
                          std::function<void()> onClose);

// ShowLoginPreloader / ShowPreloader: adds a busy indicator to the screen's container, one for
// each request that is out.
void showBusyIndicator(AppRoot& root, tv::Container& container);
// Removes a child "Preloader" from the container if there is one; the one drawn goes last.
void hideBusyIndicator(tv::Container& container);

}  // namespace tavora

#pragma once
// The pieces of the web page overlay, shared by its three owners (the score reporter, the root
// and the site panel): children of the root found and removed by their names, and the page's
// place on the stage.
#include <functional>
#include <string>

#include "platform/core/Geometry.h"
#include "platform/services/WebView.h"
#include "web/Overlay.h"

namespace tv {
class AssetLibrary;
}

namespace tavora {

class AppRoot;

namespace overlay {

inline constexpr const char* kPreloader = "Preloader";
inline constexpr const char* kBackground = "bgRectangle";
inline constexpr const char* kBorder = "borderRectangle";
inline constexpr const char* kCloseButton = "closebtn";

// From (22, 13), the stage width less 100 and its height less 50: 924 x 718 on the design stage.
tv::Rect pageViewport();

// Each piece goes on top of the root's children as they are at that moment, as `owner`'s.
void addPreloader(AppRoot& root, Overlay& owner, tv::Point at);
// "bgRectangle" at the item's own place, then "borderRectangle" at (20, 11).
void addRectangle(AppRoot& root, Overlay& owner);
// "closebtn", made from the library item `className`, at `at`; a tap runs `onClose`.
void addCloseButton(AppRoot& root, Overlay& owner, const std::string& className, tv::Point at,
                    std::function<void()> onClose);

// A new web view with the overlay's viewport, or nullptr when the platform has none.
tv::WebViewPtr makePageView(AppRoot& root);

// Closing an announcement overlay (the score reporter's or the root's): the view is taken off the
// stage and stopped, its completion is forgotten so a late page never shows, and every piece of
// that overlay goes; the overlay no longer stands.
void closeAnnouncement(AppRoot& root, Overlay& owner, const tv::WebViewPtr& view);

// The library items: black_Rectangle, border_Rectangle, closebtn and closebtnnew.
void registerOverlayItems(tv::AssetLibrary& assets);

}  // namespace overlay
}  // namespace tavora

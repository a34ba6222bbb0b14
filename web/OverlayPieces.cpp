/*
 * Builds the frame, preloader, close button and web view that the overlays share, and takes them
 * down again. The library items registered at the end are made by name in addItem, renamed, and
 * handed to the owner's addPiece, so closeAnnouncement can later remove them by those names.
 * registerOverlayItems therefore has to run before the frame or a close button is added.
 */
#include "web/OverlayPieces.h"

#include <optional>

#include "account/AccountArt.h"
#include "app/AppRoot.h"
#include "app/Widgets.h"
#include "platform/core/Runtime.h"

namespace tavora::overlay {

namespace {

// Two pixels left of and above the page's corner at (22, 13), so the border's edge starts just
// outside the page.
constexpr tv::Point kBorderAt{20, 11};
constexpr tv::Size kCloseSize{72, 72};

// The dark layer over the whole stage. It keeps taps from the screen below, so that nothing
// under a page can be pressed by accident.
tv::DisplayPtr makeBlackRectangle(const tv::AssetLibrary& assets) {
    auto item = std::make_shared<tv::Clip>("black_Rectangle", 1);
    auto dim = assets.bitmap("overlay_dim");
    dim->size = {tv::Stage::kDesignWidth, tv::Stage::kDesignHeight};
    dim->on(tv::PointerEventType::Press, [](const tv::PointerEvent&) {});
    item->addChild(dim);
    return item;
}

tv::DisplayPtr makeBorderRectangle(const tv::AssetLibrary& assets) {
    auto item = std::make_shared<tv::Clip>("border_Rectangle", 1);
    item->addChild(assets.bitmap("overlay_border"));
    return item;
}

// Adds a library item on top of the root under `name`, at `at` when given, as `owner`'s piece.
tv::DisplayObject* addItem(AppRoot& root, Overlay& owner, const std::string& className,
                           const char* name, std::optional<tv::Point> at = std::nullopt) {
    auto item = root.runtime.assets().make(className);
    if (!item) return nullptr;
    // The lookup name replaces the item's own: closebtn and closebtnnew both end up as "closebtn",
    // so one name finds either button. An item the library cannot make adds nothing.
    item->name = name;
    if (at) {
        item->x = at->x;
        item->y = at->y;
    }
    return owner.addPiece(root, item);
}

}  // namespace

tv::Rect pageViewport() {
    return {22, 13, tv::Stage::kDesignWidth - 100, tv::Stage::kDesignHeight - 50};
}

void addPreloader(AppRoot& root, Overlay& owner, tv::Point at) {
    addItem(root, owner, "Preloader", kPreloader, at);
}

void addRectangle(AppRoot& root, Overlay& owner) {
    // The dark layer goes first because each piece lands on top of the last; the other way round
    // it would cover the border.
    addItem(root, owner, "black_Rectangle", kBackground);
    addItem(root, owner, "border_Rectangle", kBorder, kBorderAt);
}

void addCloseButton(AppRoot& root, Overlay& owner, const std::string& className, tv::Point at,
                    std::function<void()> onClose) {
    if (auto* button = addItem(root, owner, className, kCloseButton, at))
        setClick(*button, std::move(onClose));
}

tv::WebViewPtr makePageView(AppRoot& root) {
    auto* views = root.runtime.services().webViews;
    if (!views) return nullptr;
    // The platform may have a web view service and still give no view, so callers must expect
    // nullptr in both cases.
    auto view = views->create();
    if (view) view->setViewport(pageViewport());
    return view;
}

void closeAnnouncement(AppRoot& root, Overlay& owner, const tv::WebViewPtr& view) {
    if (view) {
        view->detach();
        view->load("");
    }
    owner.removePiece(root, kPreloader);
    if (view) view->onComplete = nullptr;
    for (const char* piece : {kCloseButton, kBackground, kBorder}) owner.removePiece(root, piece);
    // removePiece takes one piece per name, so this sweep clears what is left, such as a second
    // piece of the same name, and empties the owner's list. It all runs without a view too, since
    // the frame can be up when none could be made.
    owner.removePieces(root);
    owner.takeDownPage();
    sitDown(root, owner);
}

void registerOverlayItems(tv::AssetLibrary& assets) {
    // The factories keep this pointer and use it whenever an item is made, so the library must
    // still exist then.
    const tv::AssetLibrary* a = &assets;
    assets.registerClass("black_Rectangle", [a] { return makeBlackRectangle(*a); });
    assets.registerClass("border_Rectangle", [a] { return makeBorderRectangle(*a); });
    assets.registerClass("closebtn",
                         [a] { return makeImageButton(*a, "closebtn", "btn_close", kCloseSize); });
    assets.registerClass(
        "closebtnnew", [a] { return makeImageButton(*a, "closebtnnew", "btn_close", kCloseSize); });
}

}  // namespace tavora::overlay

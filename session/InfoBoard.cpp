/*
 * Builds the info panel once, in its constructor, and shows it on request. showInfoBoard finds the
 * clip by the name the constructor gives it, makes it visible and raises it among its siblings.
 * The close button only hides it, so the same object can be shown again.
 */
#include "session/InfoBoard.h"

#include "app/AppRoot.h"
#include "app/Widgets.h"
#include "session/PanelParts.h"

namespace tavora {

namespace {

constexpr tv::Size kPanel{600, 420};
constexpr double kMargin = 36;
const tv::Color kLinkBlue = tv::Color::rgb(0x2F6FD0);

}  // namespace

InfoBoard::InfoBoard(const tv::AssetLibrary& assets) : tv::Clip("info_board", 1) {
    tv::Point at = addPanelFrame(*this, assets, "panel_info", kPanel, "About Tavora");
    double left = at.x + kMargin, width = kPanel.w - 2 * kMargin;
    addChild(text("about", "Tavora is a game for children of 4 to 8 who are learning to read.",
                  {left, at.y + 96, width, 88}, 26, look::kInk, tv::TextAlign::Center, true));
    addChild(text("howto",
                  "Your child hears a sentence and drags its words into place. "
                  "The tutorial before each round shows how; turn it off in Settings.",
                  {left, at.y + 186, width, 122}, 24, look::kInk, tv::TextAlign::Center));

    auto link = text("txtinfolink", "Visit the Tavora web site", {left, at.y + 312, width, 50}, 30,
                     kLinkBlue, tv::TextAlign::Center, true);
    link->format.underline = true;
    link->format.smooth = true;
    addChild(link);
    // The link's target: the whole line and a little around it, easy to hit with a finger.
    auto linkButton =
        std::make_shared<tv::RectShape>("urlbtn1", tv::Size{width, 64}, tv::Color{0, 0, 0, 0});
    linkButton->x = left;
    // The text spans 312 to 362 below the panel's top and the target 304 to 368, so the target
    // reaches 8 units above the line and 6 below.
    linkButton->y = at.y + 304;
    addChild(linkButton);

    // The handler holds a plain `this`, so the button must not fire once the board is gone.
    auto close = makeButton(assets, "btn_close", "closebt1", at.x + kPanel.w - 60, at.y - 14,
                            [this] { visible = false; });
    close->size = {72, 72};
    addChild(close);
}

void showInfoBoard(AppRoot& root) {
    auto* board = root.item("info_board");
    // With no such item under root the request is dropped.
    if (!board) return;
    board->visible = true;
    if (auto* parent = board->parent()) parent->bringToTop(board);
}

}  // namespace tavora

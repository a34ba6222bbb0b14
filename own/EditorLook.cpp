/*
 * Builds the display objects that the own-sentence screens share, with panel size and colours
 * taken from ownlook. addOwnPanel adds its parts to the container it is given; the other functions
 * return a new object and leave it to the caller to put it on the screen. The parts of a card or
 * an outline are placed relative to its own corner, so each moves as one piece.
 */
#include "own/EditorLook.h"

#include "app/Widgets.h"

namespace tavora {

namespace {
constexpr double kOutline = 5;
}

std::shared_ptr<tv::Bitmap> sizedButton(const tv::AssetLibrary& assets, const std::string& image,
                                        const std::string& name, tv::Rect box) {
    auto button = makeButton(assets, image, name, box.x, box.y);
    button->size = {box.w, box.h};
    return button;
}

tv::Point addOwnPanel(tv::Container& into, const tv::AssetLibrary& assets, const std::string& title,
                      const std::string& closeName) {
    const tv::Point at = addPanelFrame(into, assets, "panel_own", ownlook::kPanel, title);
    // The 64-unit button ends 12 units short of the panel's right edge: with a width of 940 it
    // starts at 864 and ends at 928.
    into.addChild(sizedButton(assets, "btn_close", closeName,
                              {at.x + ownlook::kPanel.w - 76, at.y + 4, 64, 64}));
    return at;
}

std::shared_ptr<tv::TextBox> problemLine(const std::string& name, tv::Rect box) {
    return text(name, "", box, ownlook::kBody, ownlook::kProblem, tv::TextAlign::Left, true);
}

std::shared_ptr<tv::Container> pictureCard(const tv::AssetLibrary& assets, const std::string& name,
                                           const std::string& image, tv::Rect box) {
    auto card = std::make_shared<tv::Container>(name);
    card->x = box.x;
    card->y = box.y;
    card->addChild(
        std::make_shared<tv::RectShape>("edge", tv::Size{box.w, box.h}, look::kChoiceEdge, 10));
    // The picture sits 2 units inside the edge shape, which shows around it as a border: a 100 by
    // 60 box leaves the picture 96 by 56.
    if (!image.empty())
        card->addChild(picture(assets, image, "picture", {2, 2, box.w - 4, box.h - 4}));
    return card;
}

std::shared_ptr<tv::Container> chosenOutline(const std::string& name, tv::Rect box) {
    auto outline = std::make_shared<tv::Container>(name);
    // The outline lies wholly outside the box: one of 100 by 60 at (20, 20) gets an outline of 110
    // by 70 at (15, 15).
    outline->x = box.x - kOutline;
    outline->y = box.y - kOutline;
    const double w = box.w + 2 * kOutline, h = box.h + 2 * kOutline;
    // Four bars, not one filled shape, leave the middle open, so the card stays visible when the
    // outline is drawn over it.
    for (tv::Rect side : {tv::Rect{0, 0, w, kOutline}, tv::Rect{0, h - kOutline, w, kOutline},
                          tv::Rect{0, 0, kOutline, h}, tv::Rect{w - kOutline, 0, kOutline, h}}) {
        auto bar =
            std::make_shared<tv::RectShape>("side", tv::Size{side.w, side.h}, ownlook::kChosen);
        bar->x = side.x;
        bar->y = side.y;
        outline->addChild(bar);
    }
    return outline;
}

}  // namespace tavora

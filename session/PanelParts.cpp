/*
 * Builds the shared pieces of the panels and the tutorial as small containers, and changes their
 * state afterwards. The builders give each part a fixed child name, and the setters find the part
 * again by that name, so a name changed in one place must change in the other. State such as
 * ticked, glowing or flashing lives in the visibility and fill of those children, with no separate
 * record. Parts are added from back to front.
 */
#include "session/PanelParts.h"

#include "app/Widgets.h"
#include "exercise/QuestionData.h"
#include "platform/core/Stage.h"

namespace tavora {

namespace {

constexpr double kRadioRing = 48;
constexpr double kTileRadius = 14;
constexpr double kEdge = 3;
constexpr double kGlow = 6;
// Text is drawn from the top of its box: a line of the game's font takes about 1.6 times its
// size, and the middle of its capitals lies about 0.92 of its size below the top.
constexpr double kLineHeight = 1.6;
constexpr double kCapCentre = 0.92;

// A rounded card drawn as an outline rectangle with the face inset by the edge width.
void addCard(tv::Container& into, tv::Size size, tv::Color edge, tv::Color face, double radius) {
    into.addChild(std::make_shared<tv::RectShape>("edge", size, edge, radius));
    // The face covers all of the edge rectangle but a rim 3 units wide. Its radius shrinks by the
    // same 3, from 20 to 17 on a choice card, which keeps the rim even round the corners.
    auto inner = std::make_shared<tv::RectShape>(
        "face", tv::Size{size.w - 2 * kEdge, size.h - 2 * kEdge}, face, radius - kEdge);
    inner->x = kEdge;
    inner->y = kEdge;
    into.addChild(inner);
}

void setFace(tv::Container& card, tv::Color fill) {
    // A container without a face of this name and type is left as it is.
    if (auto* face = card.child<tv::RectShape>("face")) face->fill = fill;
}

}  // namespace

std::shared_ptr<tv::Bitmap> picture(const tv::AssetLibrary& assets, const std::string& image,
                                    const std::string& name, tv::Rect box) {
    auto bitmap = assets.bitmap(image, name);
    bitmap->x = box.x;
    bitmap->y = box.y;
    bitmap->size = {box.w, box.h};
    return bitmap;
}

std::shared_ptr<tv::TextBox> text(const std::string& name, const std::string& words, tv::Rect box,
                                  double size, tv::Color color, tv::TextAlign align, bool bold) {
    return makeLabel(name, words, box, size, color, align, bold);
}

// Centres the capitals, not the box. For size 26 on centreY 40 the top is 40 - 23.92 = 16.08 and
// the height 41.6, so the box's own middle, 36.88, lies a little above the line asked for.
tv::Rect centredLine(double x, double centreY, double w, double size) {
    return {x, centreY - kCapCentre * size, w, kLineHeight * size};
}

tv::Point addPanelFrame(tv::Container& into, const tv::AssetLibrary& assets,
                        const std::string& image, tv::Size size, const std::string& title) {
    // The shade goes in first, so that the panel picture and the title lie above it.
    into.addChild(makeShade(0.45));
    tv::Point corner{(tv::Stage::kDesignWidth - size.w) / 2,
                     (tv::Stage::kDesignHeight - size.h) / 2};
    into.addChild(picture(assets, image, "panel", {corner.x, corner.y, size.w, size.h}));
    // The header band of the panel art is 72 units high; the title sits in it, clear of the icon.
    into.addChild(text("title", title, {corner.x + 96, corner.y + 6, size.w - 192, 64}, 38,
                       tv::Color::rgb(0xFFFFFF), tv::TextAlign::Center, true));
    // Callers place their own contents from this corner, in the coordinates of `into`, and add
    // them after this call so that they come out on top of the frame.
    return corner;
}

namespace {

// Radio and tick-box choices differ only in the two pictures passed in. A new choice starts with
// its tick hidden and the off colour on its face, the same pair of states that setTicked(choice,
// false) leaves.
std::shared_ptr<tv::Container> makeChoice(const tv::AssetLibrary& assets, const std::string& name,
                                          const std::string& words, tv::Rect box, const char* off,
                                          const char* on) {
    auto choice = std::make_shared<tv::Container>(name);
    choice->x = box.x;
    choice->y = box.y;
    addCard(*choice, {box.w, box.h}, look::kChoiceEdge, look::kChoiceOff, 20);
    // One rectangle serves both pictures, so the tick lands exactly on the ring. In a box 80 high
    // it starts 16 from the top, (80 - 48) / 2.
    tv::Rect ring{16, (box.h - kRadioRing) / 2, kRadioRing, kRadioRing};
    choice->addChild(picture(assets, off, "ring", ring));
    auto tick = std::make_shared<tv::Container>("innerTickMc");
    tick->addChild(picture(assets, on, "dot", ring));
    tick->visible = false;
    choice->addChild(tick);
    // The ring ends at 64, so the label starts at 78 and stops 6 short of the right edge: in a box
    // 300 wide it runs from 78 to 294.
    choice->addChild(text("label", words,
                          centredLine(ring.right() + 14, box.h / 2, box.w - ring.right() - 20, 26),
                          26));
    return choice;
}

}  // namespace

std::shared_ptr<tv::Container> makeRadioChoice(const tv::AssetLibrary& assets,
                                               const std::string& name, const std::string& words,
                                               tv::Rect box) {
    return makeChoice(assets, name, words, box, "radio_off", "radio_on");
}

std::shared_ptr<tv::Container> makeCheckChoice(const tv::AssetLibrary& assets,
                                               const std::string& name, const std::string& words,
                                               tv::Rect box) {
    return makeChoice(assets, name, words, box, "check_off", "check_on");
}

// Changes this one choice only; in a radio group the caller must untick the others. Null, or an
// object that is not a container, is ignored.
void setTicked(tv::DisplayObject* radio, bool ticked) {
    auto* container = dynamic_cast<tv::Container*>(radio);
    if (!container) return;
    if (auto* tick = container->getChildByName("innerTickMc")) tick->visible = ticked;
    setFace(*container, ticked ? look::kChoiceOn : look::kChoiceOff);
}

// The tick's visibility is the only record of the choice. Null, or an object without a tick, reads
// as not ticked.
bool isTicked(const tv::DisplayObject* radio) {
    auto* container = dynamic_cast<const tv::Container*>(radio);
    auto* tick = container ? container->getChildByName("innerTickMc") : nullptr;
    return tick && tick->visible;
}

std::shared_ptr<tv::Container> makeWordTile(const tv::AssetLibrary& assets, const TileData& tile) {
    auto card = std::make_shared<tv::Container>(tile.name);
    card->x = tile.x;
    card->y = tile.y;
    tv::Size size{double(tile.width), double(tile.height)};
    // The glow sticks out 6 units on every side: a tile of 100 by 60 gets a glow of 112 by 72
    // placed at (-6, -6), with its corner radius raised from 14 to 20 to follow the tile's
    // outline.
    auto glow =
        std::make_shared<tv::RectShape>("glow", tv::Size{size.w + 2 * kGlow, size.h + 2 * kGlow},
                                        look::kTileLit, kTileRadius + kGlow);
    glow->x = glow->y = -kGlow;
    glow->visible = false;
    card->addChild(glow);
    card->addChild(picture(assets, tile.name, "card", {0, 0, size.w, size.h}));
    return card;
}

// An empty optional hides the glow and leaves its last colour in place; a colour both shows and
// refills it.
void setTileGlow(tv::Container& tile, std::optional<tv::Color> glow) {
    auto* shape = tile.child<tv::RectShape>("glow");
    if (!shape) return;
    shape->visible = glow.has_value();
    if (glow) shape->fill = *glow;
}

std::shared_ptr<tv::Container> makeSlot(const tv::AssetLibrary& assets, const SlotData& slot) {
    auto box = std::make_shared<tv::Container>(slot.name);
    box->x = slot.x;
    box->y = slot.y;
    tv::Size size{double(slot.width), double(slot.height)};
    box->addChild(picture(assets, slot.name, "recess", {0, 0, size.w, size.h}));
    auto flash = std::make_shared<tv::RectShape>("flash", size, look::kSlotFlash, kTileRadius);
    // The flash covers the whole recess picture, so it is kept partly transparent to let the
    // picture show through.
    flash->alpha = 0.6;
    flash->visible = false;
    box->addChild(flash);
    return box;
}

void setSlotFlash(tv::Container& slot, bool on) {
    if (auto* flash = slot.getChildByName("flash")) flash->visible = on;
}

}  // namespace tavora

#pragma once
// Pieces the home screen's panels and the tutorial are drawn with: a panel frame over a shade,
// radio buttons with their tick, word tiles and their slots. Sizes are fixed here rather than
// taken from the pictures, so targets stay big and the layout is the same with or without art.
#include <memory>
#include <optional>
#include <string>

#include "platform/core/AssetLibrary.h"
#include "platform/core/TextBox.h"

namespace tavora {

struct TileData;
struct SlotData;

namespace look {
const tv::Color kInk = tv::Color::rgb(0x4A3B5C);
const tv::Color kPaper = tv::Color::rgb(0xFFFAF0);
const tv::Color kTileLit = tv::Color::rgb(0xFFD23F);
const tv::Color kTileDone = tv::Color::rgb(0x6BCB77);
const tv::Color kSlotFlash = tv::Color::rgb(0x8FE39A);
const tv::Color kChoiceEdge = tv::Color::rgb(0xE3C58E);
const tv::Color kChoiceOn = tv::Color::rgb(0xE4F7E1);
const tv::Color kChoiceOff = tv::Color::rgb(0xFFFFFF);
}  // namespace look

// An image drawn at a given size (the art's own size, so nothing is stretched).
std::shared_ptr<tv::Bitmap> picture(const tv::AssetLibrary& assets, const std::string& image,
                                    const std::string& name, tv::Rect box);

// A label in the game's font.
std::shared_ptr<tv::TextBox> text(const std::string& name, const std::string& words, tv::Rect box,
                                  double size, tv::Color color = look::kInk,
                                  tv::TextAlign align = tv::TextAlign::Left, bool bold = false);

// The box for one line of text of `size` whose letters sit centred on `centreY`.
tv::Rect centredLine(double x, double centreY, double w, double size);

// A panel picture centred on the stage over a shade that keeps taps off the screen below.
// Returns the panel's top-left corner.
tv::Point addPanelFrame(tv::Container& into, const tv::AssetLibrary& assets,
                        const std::string& image, tv::Size size, const std::string& title);

// A radio choice: a wide rounded target with a ring, the tick `innerTickMc` inside it and a word.
std::shared_ptr<tv::Container> makeRadioChoice(const tv::AssetLibrary& assets,
                                               const std::string& name, const std::string& words,
                                               tv::Rect box);
// A tick box drawn the same way, for a choice that is on or off by itself.
std::shared_ptr<tv::Container> makeCheckChoice(const tv::AssetLibrary& assets,
                                               const std::string& name, const std::string& words,
                                               tv::Rect box);
// Shows or hides the choice's tick (and lights its background to match).
void setTicked(tv::DisplayObject* radio, bool ticked);
bool isTicked(const tv::DisplayObject* radio);

// A word tile as the question screens draw it (the tile picture `Qus<N><k>`), with a glow behind
// it that lights the word being read.
std::shared_ptr<tv::Container> makeWordTile(const tv::AssetLibrary& assets, const TileData& tile);
void setTileGlow(tv::Container& tile, std::optional<tv::Color> glow);
// An empty slot (`Ans<N><k>`), the size of its tile, that flashes when a tile lands on it.
std::shared_ptr<tv::Container> makeSlot(const tv::AssetLibrary& assets, const SlotData& slot);
void setSlotFlash(tv::Container& slot, bool on);

}  // namespace tavora

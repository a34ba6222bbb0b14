#pragma once
// Small building blocks shared by the screens: buttons, labels, backdrops.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/AssetLibrary.h"
#include "platform/core/TextBox.h"

namespace tavora {

// A button: the image `image`, named `name`, at (x, y). Clicks go to `onClick` when given.
std::shared_ptr<tv::Bitmap> makeButton(const tv::AssetLibrary& assets, const std::string& image,
                                       const std::string& name, double x, double y,
                                       std::function<void()> onClick = {});
// Attaches `fn` as the object's click handler, replacing any earlier one.
void setClick(tv::DisplayObject& object, std::function<void()> fn);
void clearClick(tv::DisplayObject& object);

// The height a box needs for one line of the game's font at `size`: text is drawn from the top
// of its box, and the box must reach below the font's descent, or the tails of "g", "p" and "y"
// are cut off.
constexpr double lineBoxHeight(double size) { return 1.7 * size + 2; }

// A display-only text box, at least one line high.
std::shared_ptr<tv::TextBox> makeLabel(const std::string& name, const std::string& text,
                                       tv::Rect box, double size, tv::Color color,
                                       tv::TextAlign align = tv::TextAlign::Center,
                                       bool bold = false);

// Blocks the pointer from what lies below (for dialogs): a full-stage shade with a listener.
std::shared_ptr<tv::RectShape> makeShade(double opacity);

}  // namespace tavora

/*
 * Builds the buttons, labels and dialog backdrops that screens add to their display tree. Each
 * maker returns a shared pointer to a configured object, and adding it to a parent is left to the
 * caller. Click handling goes through setClick(), which makeButton() uses too, so an object
 * handled this way has one click action at a time.
 */
#include "app/Widgets.h"

#include <algorithm>

#include "platform/core/Stage.h"

namespace tavora {

std::shared_ptr<tv::Bitmap> makeButton(const tv::AssetLibrary& assets, const std::string& image,
                                       const std::string& name, double x, double y,
                                       std::function<void()> onClick) {
    auto button = assets.bitmap(image, name);
    button->x = x;
    button->y = y;
    // An empty function is not attached, since calling it on a click would throw
    // std::bad_function_call.
    if (onClick) setClick(*button, std::move(onClick));
    return button;
}

void setClick(tv::DisplayObject& object, std::function<void()> fn) {
    object.offAll(tv::PointerEventType::Click);
    object.on(tv::PointerEventType::Click, [fn = std::move(fn)](const tv::PointerEvent&) { fn(); });
}

void clearClick(tv::DisplayObject& object) { object.offAll(tv::PointerEventType::Click); }

std::shared_ptr<tv::TextBox> makeLabel(const std::string& name, const std::string& text,
                                       tv::Rect box, double size, tv::Color color,
                                       tv::TextAlign align, bool bold) {
    // Raises a box that is too low: size 20 needs 1.7 * 20 + 2 = 36, so a height of 24 becomes 36
    // and one of 50 stays.
    auto label =
        std::make_shared<tv::TextBox>(name, tv::Size{box.w, std::max(box.h, lineBoxHeight(size))});
    label->x = box.x;
    label->y = box.y;
    label->format.size = size;
    label->format.color = color;
    label->format.align = align;
    label->format.bold = bold;
    label->wordWrap = true;
    label->setText(text);
    return label;
}

std::shared_ptr<tv::RectShape> makeShade(double opacity) {
    auto shade = std::make_shared<tv::RectShape>(
        "shade", tv::Size{tv::Stage::kDesignWidth, tv::Stage::kDesignHeight},
        tv::Color{20, 30, 60, 255});
    shade->alpha = opacity;
    shade->on(tv::PointerEventType::Press, [](const tv::PointerEvent&) {});
    return shade;
}

}  // namespace tavora

/*
 * Creates text boxes and library clips and adds them on top of a given parent, where screens later
 * find them by name. One builder belongs to the root and is shared by the screens; the only state
 * it carries from call to call is the current text format, which each new text box sets again.
 */
#include "account/CreateItems.h"

#include "app/AppRoot.h"
#include "platform/core/Runtime.h"

namespace tavora {

tv::TextFormat textFormat(const std::string& font, double size, bool bold, bool italic) {
    tv::TextFormat format;
    format.font = font;
    format.size = size;
    format.bold = bold;
    format.italic = italic;
    return format;
}

CreateItems& screenBuilder(AppRoot& root) {
    // Do not hold the returned reference for long: createScreenBuilder puts a new object in this
    // slot and destroys the old one.
    if (!root.ObjCreateItems) root.ObjCreateItems = std::make_unique<CreateItems>(root);
    return *root.ObjCreateItems;
}

void CreateItems::setTextBoxFormat() { loaderformat = textFormat("Verdana", 25); }

void CreateItems::CreateTextBox(const std::string& name, const std::string& text,
                                const std::string& kind, double x, double y, double width,
                                double height, bool borderless, std::uint32_t textColour,
                                std::uint32_t backgroundColour, tv::Container& parent,
                                std::optional<tv::TextFormat> format) {
    // Without a format the default is restored, so a format passed for one box never carries over
    // to the next.
    if (format)
        loaderformat = *format;
    else
        setTextBoxFormat();

    auto box = std::make_shared<tv::TextBox>(name, tv::Size{width, kDefaultTextBoxHeight});
    box->format = loaderformat;
    box->setText(text);
    // The colour is set on the box's own copy, so loaderformat does not take it over.
    box->format.color = tv::Color::rgb(textColour);
    box->x = x;
    box->y = y;
    if (height > 0) box->size.h = height;
    box->wordWrap = true;
    if (backgroundColour != 0) box->background = tv::Color::rgb(backgroundColour);
    if (!borderless) box->border = true;
    if (kind == "input") box->editable = true;
    parent.addChild(box);
}

void CreateItems::loadLibraryClip(const std::string& className, const std::string& name, double x,
                                  double y, tv::Container& parent, double height, double width) {
    tv::DisplayPtr clip = root_.runtime.assets().make(className);  // reports an unknown name
    if (!clip) return;
    clip->name = name;
    clip->x = x;
    clip->y = y;
    tv::Rect bounds = clip->contentBounds();
    // The scale is worked out from the unscaled content: a clip 280 wide loaded at width 140 gets
    // 0.5. An empty extent leaves that axis unscaled instead of dividing by zero.
    if (bounds.h > 0) clip->scaleY = height / bounds.h;
    if (bounds.w > 0) clip->scaleX = width / bounds.w;
    tv::DisplayObject* added = parent.addChild(clip);
    parent.bringToTop(added);
}

}  // namespace tavora

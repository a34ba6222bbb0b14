#pragma once
// The screen builder the account screens are assembled with, each time they are entered: text
// boxes (labels and input boxes) and instances of library clips, found later by their names.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/TextBox.h"

namespace tv {
class Container;
}

namespace tavora {

class AppRoot;

class CreateItems {
  public:
    // The height a text box keeps when it is given none.
    static constexpr double kDefaultTextBoxHeight = 100;

    explicit CreateItems(AppRoot& root) : root_(root) { setTextBoxFormat(); }

    // kind "input" makes the box editable; height <= 0 keeps the default height; a background
    // colour of 0 means none; a box that is not borderless gets a black border. The box is added
    // on top of `parent`'s children. Without a format the default format is used.
    void CreateTextBox(const std::string& name, const std::string& text, const std::string& kind,
                       double x, double y, double width, double height, bool borderless,
                       std::uint32_t textColour, std::uint32_t backgroundColour,
                       tv::Container& parent, std::optional<tv::TextFormat> format = std::nullopt);

    // A new instance of the library class, named `name`, scaled to exactly `height` by `width`
    // (height first), added on top of `parent`. An unknown class adds nothing.
    void loadLibraryClip(const std::string& className, const std::string& name, double x, double y,
                         tv::Container& parent, double height, double width);

    // Makes the default format (Verdana 25, plain) the builder's format.
    void setTextBoxFormat();

    // The format of the latest text box.
    tv::TextFormat loaderformat;

  private:
    AppRoot& root_;
};

// The root's screen builder (ObjCreateItems), made first if start-up has not made it yet.
CreateItems& screenBuilder(AppRoot& root);

// A text format as the account screens pass it.
tv::TextFormat textFormat(const std::string& font, double size, bool bold = false,
                          bool italic = false);

}  // namespace tavora

#pragma once
// Text boxes: display-only or editable, formatted, optionally masked, restricted and bordered.
#include <functional>
#include <optional>
#include <string>

#include "platform/core/DisplayObject.h"

namespace tv {

enum class TextAlign { Left, Center, Right };

struct TextFormat {
    std::string font = "Andika";
    double size = 24;
    bool bold = false;
    bool italic = false;
    Color color = Color::rgb(0x333333);
    bool underline = false;
    bool smooth = true;  // anti-aliased edges
    TextAlign align = TextAlign::Left;
};

class TextBox : public DisplayObject {
  public:
    TextBox(std::string name, Size size) : DisplayObject(std::move(name)), size(size) {}

    Size size;
    TextFormat format;
    std::optional<Color> background;
    bool border = false;  // a thin black border
    bool wordWrap = false;
    bool multiline = false;
    bool editable = false;
    bool masked = false;                     // shown as bullets
    std::string restrict;                    // characters that may be typed; empty: any
    std::size_t maxChars = 0;                // 0: no limit
    std::function<void(TextBox&)> onChange;  // after every edit by the user

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }  // by code: no change notification
    // What is drawn: the text, or one bullet a character when masked.
    std::string displayText() const;

    // Typing at the end of the box, through the restriction and the length limit.
    void type(const std::string& utf8);
    void deleteBackward();
    void clear();  // as a user would: notifies when something was removed

    bool focused() const { return focused_; }
    Rect contentBounds() const override { return {0, 0, size.w, size.h}; }
    bool wantsPointer() const override { return editable || DisplayObject::wantsPointer(); }

  protected:
    void renderContent(Canvas& canvas, const Transform& t, double alpha) const override;

  private:
    friend class Input;
    std::string text_;
    bool focused_ = false;
};

// UTF-8 helpers used by text boxes.
std::size_t utf8Length(const std::string& s);
std::vector<std::string> utf8Characters(const std::string& s);

}  // namespace tv

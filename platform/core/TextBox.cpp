/*
 * Edits and draws a text box whose string is UTF-8, working in whole characters rather than bytes.
 * Typing, deleting and masking all split the text with utf8Characters, so the length limit and the
 * bullets count the same units. Each edit calls onChange at most once, and only when the text
 * changed.
 */
#include "platform/core/TextBox.h"

#include "platform/core/Canvas.h"

namespace tv {

// The lead byte gives the length: 0xC3 >> 5 is 6, so two bytes are taken. A stray continuation
// byte counts as one character, so the loop advances and the pieces join back to the input.
std::vector<std::string> utf8Characters(const std::string& s) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t n = c < 0x80         ? 1
                        : (c >> 5) == 6  ? 2
                        : (c >> 4) == 14 ? 3
                        : (c >> 3) == 30 ? 4
                                         : 1;
        if (i + n > s.size()) n = s.size() - i;
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

std::size_t utf8Length(const std::string& s) { return utf8Characters(s).size(); }

std::string TextBox::displayText() const {
    if (!masked) return text_;
    std::string bullets;
    for (std::size_t i = 0, n = utf8Length(text_); i < n; ++i) bullets += "\u2022";
    return bullets;
}

void TextBox::type(const std::string& utf8) {
    std::size_t length = utf8Length(text_);
    bool changed = false;
    for (const std::string& ch : utf8Characters(utf8)) {
        if (ch == "\n" || ch == "\r") {
            if (!multiline) continue;
        }
        // A multiline box with a restriction takes a line break only if `restrict` lists it.
        if (!restrict.empty()&& restrict.find(ch) == std::string::npos) continue;
        if (maxChars && length >= maxChars) break;
        text_ += ch;
        ++length;
        changed = true;
    }
    if (changed && onChange) onChange(*this);
}

void TextBox::deleteBackward() {
    if (text_.empty()) return;
    auto chars = utf8Characters(text_);
    text_.resize(text_.size() - chars.back().size());
    if (onChange) onChange(*this);
}

void TextBox::clear() {
    if (text_.empty()) return;
    text_.clear();
    if (onChange) onChange(*this);
}

void TextBox::renderContent(Canvas& canvas, const Transform& t, double alpha) const {
    canvas.drawText(*this, t, alpha);
}

}  // namespace tv

/*
 * Splits text into display lines and places them horizontally, knowing fonts only through the
 * width function it is given. Text is first cut at newlines, then each paragraph is filled word by
 * word when wrapping is on.
 */
#include "platform/sdl/render/TextLayout.h"

#include "platform/core/TextBox.h"

namespace tv {

namespace {

std::vector<std::string> paragraphs(const std::string& text) {
    // Starting with one empty paragraph means empty text still yields a line, and a trailing
    // newline adds an empty one.
    std::vector<std::string> out{""};
    for (char c : text) {
        if (c == '\r') continue;
        if (c == '\n')
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

// A word wider than the whole line is cut between characters.
void appendLongWord(const std::string& word, int maxWidth, const MeasureWidth& width,
                    std::vector<std::string>& lines, std::string& line) {
    for (const std::string& ch : utf8Characters(word)) {
        // An empty line accepts its first character whatever the width, so each pass makes
        // progress.
        if (!line.empty() && width(line + ch) > maxWidth) {
            lines.push_back(line);
            line.clear();
        }
        line += ch;
    }
}

void wrapParagraph(const std::string& paragraph, int maxWidth, const MeasureWidth& width,
                   std::vector<std::string>& lines) {
    std::string line;
    std::size_t at = 0;
    while (at <= paragraph.size()) {
        std::size_t space = paragraph.find(' ', at);
        std::string word =
            paragraph.substr(at, space == std::string::npos ? std::string::npos : space - at);
        // Counting characters with a limit of 7, "one two three" fills "one two" exactly and moves
        // "three" down; the space at the break is dropped.
        std::string candidate = line.empty() ? word : line + " " + word;
        if (width(candidate) <= maxWidth) {
            line = candidate;
        } else {
            if (!line.empty()) lines.push_back(line);
            line.clear();
            if (width(word) <= maxWidth)
                line = word;
            else
                appendLongWord(word, maxWidth, width, lines, line);
        }
        if (space == std::string::npos) break;
        at = space + 1;
    }
    lines.push_back(line);
}

}  // namespace

std::vector<std::string> breakLines(const std::string& text, bool wrap, int maxWidth,
                                    const MeasureWidth& width) {
    std::vector<std::string> lines;
    for (const std::string& paragraph : paragraphs(text)) {
        // No room between the gutters turns wrapping off instead of cutting every character apart.
        if (!wrap || maxWidth <= 0)
            lines.push_back(paragraph);
        else
            wrapParagraph(paragraph, maxWidth, width, lines);
    }
    return lines;
}

double alignedX(TextAlign align, int boxWidth, int gutter, int width) {
    // For a box of 100, gutter 2 and text 30 wide: centre 35, right 68, left 2. Centring ignores
    // the gutter.
    switch (align) {
        case TextAlign::Center:
            return (boxWidth - width) / 2.0;
        case TextAlign::Right:
            return boxWidth - gutter - width;
        case TextAlign::Left:
            break;
    }
    return gutter;
}

}  // namespace tv

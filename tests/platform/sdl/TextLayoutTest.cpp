/*
 * Checks how text is broken into lines and how wide drawn text is measured to be. Line breaking
 * runs on a made-up measure of ten per character, so the cases can state exact widths without a
 * font. The width test loads real fonts and therefore compares widths with each other, not with
 * fixed numbers.
 */
#include <gtest/gtest.h>

#include "platform/core/TextBox.h"
#include "platform/sdl/render/SdlGraphics.h"
#include "platform/sdl/render/TextLayout.h"

namespace {

using Lines = std::vector<std::string>;

// Every character is 10 wide, as in a monospaced font.
int tenEach(const std::string& s) { return int(tv::utf8Length(s)) * 10; }

struct Case {
    const char* what;
    std::string text;
    bool wrap;
    int width;
    Lines expected;
};

TEST(TextLayout, BreaksAtLineBreaksAndWhereWordsNoLongerFit) {
    // At ten per character, a width of 50 cuts "Hippopotamus" after every five characters, and 70
    // just holds the seven of "abc def". Without wrap the width is ignored: "The cat" is 70 wide
    // and stays whole at 30.
    const Case cases[] = {
        {"one line", "The cat", false, 30, {"The cat"}},
        {"line breaks without wrap", "The\ncat\r\nsat", false, 0, {"The", "cat", "sat"}},
        {"wraps between words",
         "The cat sat on the mat",
         true,
         70,
         {"The cat", "sat on", "the mat"}},
        {"a word wider than the line is cut", "Hippopotamus", true, 50, {"Hippo", "potam", "us"}},
        {"a long word after a short one", "A crocodile", true, 50, {"A", "croco", "dile"}},
        {"an empty paragraph stays", "Up\n\nDown", true, 100, {"Up", "", "Down"}},
        {"exactly the width fits", "abc def", true, 70, {"abc def"}},
        {"characters, not bytes",
         "\u00e9\u00e9\u00e9 \u00e9\u00e9",
         true,
         40,
         {"\u00e9\u00e9\u00e9", "\u00e9\u00e9"}},
        {"empty text is one empty line", "", true, 50, {""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tv::breakLines(c.text, c.wrap, c.width, tenEach), c.expected) << c.what;
}

}  // namespace

// Widths for layout come from the font the text is drawn with (the ticker sizes its line so).
TEST(GraphicsTextWidth, MeasuresWithTheFontTheTextIsDrawnWith) {
    const std::string fonts = TAVORA_TEST_FONT_DIR;
    // The graphics take the folder above the fonts: "/a/fonts" is cut at its last slash to "/a".
    tv::SdlGraphics graphics(fonts.substr(0, fonts.rfind('/')));
    tv::TextFormat format;
    format.size = 20;
    EXPECT_EQ(graphics.textWidth(format, ""), 0);
    const double wide = graphics.textWidth(format, "WWWW");
    const double narrow = graphics.textWidth(format, "iiii");
    EXPECT_GT(narrow, 0);
    EXPECT_GT(wide, 2 * narrow) << "a measured width, not a count of characters";
    format.size = 40;
    // Twice the size should give twice the width, within a twentieth of the expected value.
    EXPECT_NEAR(graphics.textWidth(format, "WWWW"), 2 * wide, 0.1 * wide);
}

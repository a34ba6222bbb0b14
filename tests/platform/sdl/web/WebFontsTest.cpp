// Which font draws a page's font-family: Andika unless the page names another, then fontconfig.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/sdl/web/WebFonts.h"

namespace {

std::string fileName(const tv::SystemFont& font) {
    return std::filesystem::path(font.path).filename().string();
}

TEST(WebFonts, AndikaDrawsWhatNamesNoOtherFamily) {
    for (const char* families :
         {"", "Andika", "andika, serif", "sans-serif", "'Andika', Tahoma", " , "})
        EXPECT_EQ(tv::matchSystemFont(families, false, false).path, "") << families;
}

TEST(WebFonts, NamedFamiliesComeFromTheSystem) {
    // The first installed family of the list wins, as in a browser.
    EXPECT_EQ(
        fileName(tv::matchSystemFont("NoSuchFamilyAtAll, 'DejaVu Serif', serif", false, false)),
        "DejaVuSerif.ttf");
    EXPECT_EQ(fileName(tv::matchSystemFont("\"DejaVu Serif\"", true, false)),
              "DejaVuSerif-Bold.ttf");
    EXPECT_EQ(tv::matchSystemFont("DejaVu Serif", true, false).style, 0)
        << "a bold file needs no made-up bold";
    EXPECT_NE(fileName(tv::matchSystemFont("monospace", false, false)), "");
    // A family that is not installed gets fontconfig's nearest font, not nothing.
    tv::SystemFont tahoma = tv::matchSystemFont("Tahoma", false, false);
    EXPECT_NE(tahoma.path, "");
    EXPECT_TRUE(std::filesystem::exists(tahoma.path)) << tahoma.path;
}

}  // namespace

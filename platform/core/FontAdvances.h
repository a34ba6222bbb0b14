#pragma once
// Advance widths of a TrueType font, read straight from its tables: the cmap (format 4, the
// Unicode basic plane) to find a glyph, hmtx for its advance, head for the units per em. No
// kerning and no hinting, so a word has the same width wherever it is measured: by the build's
// tool that lays out the game's boards and by the game laying out a new one.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tv {

class FontAdvances {
  public:
    // nullopt for bytes that are not a TrueType font with those tables.
    static std::optional<FontAdvances> fromFont(std::string_view bytes);
    // The same from the four tables alone (what the game carries of its font).
    static std::optional<FontAdvances> fromTables(std::string_view head, std::string_view hhea,
                                                  std::string_view hmtx, std::string_view cmap);

    int unitsPerEm() const { return unitsPerEm_; }
    // The advance of one code point in font units (glyph 0's for one the font lacks).
    int advance(char32_t codePoint) const;
    // Whether the font has a glyph of its own for the code point.
    bool has(char32_t codePoint) const { return glyphs_.count(codePoint) != 0; }
    // Width of UTF-8 text set at `size` units per em.
    double textWidth(std::string_view utf8, double size) const;

  private:
    int unitsPerEm_ = 1000;
    std::vector<std::uint16_t> advances_;
    std::unordered_map<char32_t, std::uint16_t> glyphs_;
};

// The code points of UTF-8 text; a broken sequence reads as U+FFFD.
std::u32string decodeUtf8(std::string_view utf8);

}  // namespace tv

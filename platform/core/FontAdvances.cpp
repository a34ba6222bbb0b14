/*
 * Parses the big-endian tables of a TrueType font into a list of advances and a map from code
 * point to glyph, then adds up advances to measure text. fromFont just locates the four tables and
 * passes them to fromTables, where the parsing happens. A read past the end of a table gives 0 and
 * lowers its Reader's flag, so parsing runs straight on and looks at the flags in its loops and
 * once at the end. Measuring decodes the UTF-8, looks up glyphs, sums whole font units and scales
 * once.
 */
#include "platform/core/FontAdvances.h"

namespace tv {

namespace {

// Big-endian reads that say so when the table is too short.
struct Reader {
    std::string_view data;
    bool ok = true;

    // Nothing raises `ok` again after a short read, so one check covers a whole run of reads
    // before it.
    std::uint32_t at(std::size_t offset, int bytes) {
        if (offset + std::size_t(bytes) > data.size()) {
            ok = false;
            return 0;
        }
        std::uint32_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value = (value << 8) | std::uint8_t(data[offset + std::size_t(i)]);
        return value;
    }
    std::uint16_t u16(std::size_t offset) { return std::uint16_t(at(offset, 2)); }
    std::uint32_t u32(std::size_t offset) { return at(offset, 4); }
};

std::optional<std::string_view> table(std::string_view font, std::string_view tag) {
    Reader r{font};
    std::uint16_t count = r.u16(4);
    for (std::size_t i = 0; i < count && r.ok; ++i) {
        // The directory follows a 12-byte header in entries of 16 bytes: tag at 0, offset at 8,
        // length at 12. Entry 2 therefore starts at byte 44.
        std::size_t entry = 12 + 16 * i;
        if (entry + 16 > font.size()) return std::nullopt;
        std::uint32_t offset = r.u32(entry + 8), length = r.u32(entry + 12);
        if (font.substr(entry, 4) != tag) continue;
        // Subtracting avoids the sum of two 32-bit values, which could wrap to a small number and
        // pass. The first test keeps the subtraction from going below zero.
        if (offset > font.size() || length > font.size() - offset) return std::nullopt;
        return font.substr(offset, length);
    }
    return std::nullopt;
}

// The code point to glyph map of a format 4 subtable at `base`.
bool readFormat4(Reader& cmap, std::size_t base,
                 std::unordered_map<char32_t, std::uint16_t>& glyphs) {
    // The field holds twice the segment count. Four parallel arrays follow, with a padding word
    // after the ends: for base 0 and 3 segments they start at 14, 22, 28 and 34.
    std::size_t segments = cmap.u16(base + 6) / 2;
    std::size_t ends = base + 14, starts = ends + 2 * segments + 2;
    std::size_t deltas = starts + 2 * segments, ranges = deltas + 2 * segments;
    for (std::size_t s = 0; s < segments && cmap.ok; ++s) {
        std::uint32_t end = cmap.u16(ends + 2 * s), start = cmap.u16(starts + 2 * s);
        auto delta = std::uint16_t(cmap.u16(deltas + 2 * s));
        std::uint16_t rangeOffset = cmap.u16(ranges + 2 * s);
        if (start == 0xFFFF) continue;
        // The counter is wider than 16 bits so that it can pass an end of 0xFFFF; a 16-bit one
        // would wrap to 0 and loop on.
        for (std::uint32_t code = start; code <= end && cmap.ok; ++code) {
            std::uint16_t glyph = 0;
            if (rangeOffset == 0) {
                // The sum is meant to wrap at 16 bits, which lets a delta be negative: 0x41 +
                // 0xFFE0 gives glyph 0x21.
                glyph = std::uint16_t(code + delta);
            } else {
                // The range offset counts bytes from its own field, so the address starts at that
                // field and not at the subtable.
                glyph = cmap.u16(ranges + 2 * s + rangeOffset + 2 * (code - start));
                // 0 means no glyph and has to stay 0; adding the delta would turn it into a real
                // one.
                if (glyph) glyph = std::uint16_t(glyph + delta);
            }
            if (glyph) glyphs[code] = glyph;
        }
    }
    return cmap.ok;
}

}  // namespace

std::optional<FontAdvances> FontAdvances::fromFont(std::string_view bytes) {
    auto head = table(bytes, "head"), hhea = table(bytes, "hhea");
    auto hmtx = table(bytes, "hmtx"), cmap = table(bytes, "cmap");
    if (!head || !hhea || !hmtx || !cmap) return std::nullopt;
    return fromTables(*head, *hhea, *hmtx, *cmap);
}

std::optional<FontAdvances> FontAdvances::fromTables(std::string_view head, std::string_view hhea,
                                                     std::string_view hmtx, std::string_view cmap) {
    FontAdvances font;
    Reader headReader{head}, hheaReader{hhea}, hmtxReader{hmtx}, cmapReader{cmap};
    font.unitsPerEm_ = headReader.u16(18);
    std::uint16_t metrics = hheaReader.u16(34);
    // Entries are 4 bytes, an advance and a side bearing, and only the advance is kept.
    for (std::size_t i = 0; i < metrics; ++i) font.advances_.push_back(hmtxReader.u16(4 * i));
    bool found = false;
    std::uint16_t subtables = cmapReader.u16(2);
    for (std::size_t i = 0; i < subtables && cmapReader.ok && !found; ++i) {
        std::uint16_t platformId = cmapReader.u16(4 + 8 * i), encoding = cmapReader.u16(6 + 8 * i);
        std::uint32_t offset = cmapReader.u32(8 + 8 * i);
        // Both pairs mark a Unicode basic plane map. The first of them in format 4 that reads
        // through is used.
        bool unicode = (platformId == 3 && encoding == 1) || (platformId == 0 && encoding == 3);
        if (unicode && cmapReader.u16(offset) == 4)
            found = readFormat4(cmapReader, offset, font.glyphs_);
    }
    // textWidth divides by the units per em, so a font with 0 there is refused along with cut
    // tables.
    bool ok = headReader.ok && hheaReader.ok && hmtxReader.ok && found && font.unitsPerEm_ > 0 &&
              !font.advances_.empty();
    if (!ok) return std::nullopt;
    return font;
}

int FontAdvances::advance(char32_t codePoint) const {
    if (advances_.empty()) return 0;
    auto found = glyphs_.find(codePoint);
    std::size_t glyph = found == glyphs_.end() ? 0 : found->second;
    // Glyphs past the end of the list share its last advance: with 3 advances, glyph 10 takes
    // advances_[2].
    return advances_[std::min(glyph, advances_.size() - 1)];
}

double FontAdvances::textWidth(std::string_view utf8, double size) const {
    long units = 0;
    for (char32_t c : decodeUtf8(utf8)) units += advance(c);
    return double(units) * size / double(unitsPerEm_);
}

std::u32string decodeUtf8(std::string_view utf8) {
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) {
        auto lead = std::uint8_t(utf8[i]);
        // The lead byte's high bits tell how many bytes follow; a stray continuation byte matches
        // no pattern and gives -1.
        int extra = lead < 0x80       ? 0
                    : lead >> 5 == 6  ? 1
                    : lead >> 4 == 14 ? 2
                    : lead >> 3 == 30 ? 3
                                      : -1;
        char32_t code = extra == 0   ? lead
                        : extra == 1 ? lead & 0x1F
                        : extra == 2 ? lead & 0x0F
                                     : lead & 0x07;
        bool ok = extra >= 0 && i + std::size_t(extra) < utf8.size();
        for (int k = 1; ok && k <= extra; ++k) {
            auto next = std::uint8_t(utf8[i + std::size_t(k)]);
            ok = (next & 0xC0) == 0x80;
            // Continuation bytes add six bits apiece: E2 82 AC goes 0x2, 0x82, 0x20AC.
            code = (code << 6) | (next & 0x3F);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            // Skipping one byte only keeps a good character right after a broken lead: C3 41 reads
            // as U+FFFD, then 'A'.
            ++i;
            continue;
        }
        out.push_back(code);
        i += std::size_t(extra) + 1;
    }
    return out;
}

}  // namespace tv

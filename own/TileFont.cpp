/*
 * Decodes the four font tables from hex and builds the tile font's advances on the first call;
 * later calls share that one object.
 */
#include "own/TileFont.h"

#include <string>

namespace tavora {

namespace {

std::string fromHex(std::string_view hex) {
    // Setting bit 0x20 turns capitals into small letters, so 'F' and 'f' both give 102 - 97 + 10 =
    // 15.
    auto nibble = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    std::string bytes;
    bytes.reserve(hex.size() / 2);
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(char(nibble(hex[i]) << 4 | nibble(hex[i + 1])));
    return bytes;
}

tv::FontAdvances readTileFont() {
    std::string head = fromHex(tileFontTableHex("head")), hhea = fromHex(tileFontTableHex("hhea"));
    std::string hmtx = fromHex(tileFontTableHex("hmtx")), cmap = fromHex(tileFontTableHex("cmap"));
    if (auto font = tv::FontAdvances::fromTables(head, hhea, hmtx, cmap)) return *font;
    return {};
}

}  // namespace

const tv::FontAdvances& tileFont() {
    static const tv::FontAdvances font = readTileFont();
    return font;
}

}  // namespace tavora

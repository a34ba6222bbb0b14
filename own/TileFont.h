#pragma once
// The font the word tiles are measured with, as the game carries it (the tables of Andika that
// give a word's width, compiled in), the same numbers the build's tool laid the game's boards
// out with.
#include <string_view>

#include "platform/core/FontAdvances.h"

namespace tavora {

// The font's table `tag` ("head", "hhea", "hmtx", "cmap") in hex; generated at configure time.
std::string_view tileFontTableHex(std::string_view tag);

// The tile font, read once. A build whose tables could not be read measures every character
// as glyph 0 would be (it cannot happen with the tables compiled in; a test holds it).
const tv::FontAdvances& tileFont();

}  // namespace tavora

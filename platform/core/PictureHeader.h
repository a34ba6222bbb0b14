#pragma once
// The kind and size of a picture file from its first bytes, read without decoding it, so that a
// huge or strange file is refused before any memory goes to its pixels.
#include <optional>

#include "platform/core/Bytes.h"

namespace tv {

enum class PictureKind { Png, Jpeg, WebP };

struct PictureHeader {
    PictureKind kind;
    int width = 0;  // as stored, before any turn the camera asks for
    int height = 0;
    // How a camera says to show the stored pixels: 1 as they are, 3 turned half round, 6 a
    // quarter turn clockwise, 8 a quarter turn back; 2, 4, 5 and 7 the same mirrored.
    int orientation = 1;
    double megapixels() const { return double(width) * double(height) / 1e6; }
};

// nullopt for bytes that are not a PNG, JPEG or WebP file, or whose header is cut short or
// names a size of zero.
std::optional<PictureHeader> readPictureHeader(const Bytes& file);

// False for a file cut short: a JPEG without its end marker after the frame, a PNG without its
// end chunk, a WebP shorter than its container says. (Decoders draw what they have of a cut
// JPEG without a word, grey below.)
bool looksWhole(const Bytes& file, const PictureHeader& header);

}  // namespace tv

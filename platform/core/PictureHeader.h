#pragma once
// The kind and size of a picture file from its first bytes, read without decoding it, so that a
// huge or strange file is refused before any memory goes to its pixels.
#include <optional>

#include "platform/core/Bytes.h"

namespace tv {

enum class PictureKind { Png, Jpeg, WebP };

struct PictureHeader {
    PictureKind kind;
    int width = 0;
    int height = 0;
    double megapixels() const { return double(width) * double(height) / 1e6; }
};

// nullopt for bytes that are not a PNG, JPEG or WebP file, or whose header is cut short or
// names a size of zero.
std::optional<PictureHeader> readPictureHeader(const Bytes& file);

}  // namespace tv

#pragma once
// A picture's size as its first bytes declare it, read before anything is decoded, so that a
// small file that would unpack into hundreds of megabytes is never unpacked.
#include <optional>
#include <string_view>

namespace tv {

struct PictureSize {
    long w = 0, h = 0;
    bool operator==(const PictureSize&) const = default;
};

// PNG (IHDR), GIF (its screen), JPEG (the first frame header), WebP, BMP, and SVG (the root
// element's width and height in absolute units, else its viewBox). Nothing for any other
// format, or a header that declares no size (an SVG with neither): such a picture is left out.
std::optional<PictureSize> pictureSize(std::string_view bytes);

// True for an SVG document (it is drawn at its declared size rather than read as pixels).
bool isSvg(std::string_view bytes);

}  // namespace tv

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

// The format the first bytes name. A picture is decoded only as the format whose header gave
// its size, never as the image library would guess from its bytes (it knows more formats, and
// would read a PNM file that holds "<svg" as a PNM of any size).
enum class PictureFormat { Png, Gif, Jpeg, Webp, Bmp, Svg };
std::optional<PictureFormat> pictureFormat(std::string_view bytes);

}  // namespace tv

// The web view's picture header reader over any bytes.
#include <string>

#include "platform/sdl/web/PictureSize.h"
#include "tests/fuzz/FuzzEntries.h"

namespace tavora::fuzz {

std::string pictureHeader(std::string_view input) {
    std::optional<tv::PictureSize> size = tv::pictureSize(input);
    if (size && (size->w <= 0 || size->h <= 0)) return "a size that is no size";
    // The same bytes with more after them declare the same size: a header is read, not guessed.
    std::string longer = std::string(input) + std::string(64, '\0');
    std::optional<tv::PictureSize> again = tv::pictureSize(longer);
    if (size && again != size) return "more bytes after the header changed the size read";
    if (size && tv::pictureFormat(longer) != tv::pictureFormat(input))
        return "more bytes after the header changed the format read";
    return {};
}

}  // namespace tavora::fuzz

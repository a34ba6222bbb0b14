#pragma once
// Image sizes for layout, read from the PNG headers in the asset folder (no renderer needed, so
// the headless backend measures exactly as the real one).
#include <map>
#include <string>

#include "platform/core/Canvas.h"

namespace tv {

class SdlGraphics : public Graphics {
public:
    explicit SdlGraphics(std::string assetDir) : assetDir_(std::move(assetDir)) {}
    // {0, 0} for a missing or unreadable image (reported once).
    Size imageSize(const std::string& image) override;

private:
    std::string assetDir_;
    std::map<std::string, Size> sizes_;
};

// Width and height from a PNG file's header; {0, 0} when it is not a PNG.
Size pngSize(const std::string& path);

}  // namespace tv

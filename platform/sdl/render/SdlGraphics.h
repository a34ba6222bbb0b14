#pragma once
// Image sizes and text widths for layout, from the PNG headers and the fonts in the asset folder
// (no renderer needed, so the headless backend measures exactly as the real one).
#include <map>
#include <memory>
#include <string>

#include "platform/core/Canvas.h"

namespace tv {

class FontCache;
class RuntimeImages;

class SdlGraphics : public Graphics {
  public:
    // `pictures`: the pictures made at run time, measured by name too (none when null).
    explicit SdlGraphics(std::string assetDir, const RuntimeImages* pictures = nullptr);
    ~SdlGraphics() override;
    // {0, 0} for a missing or unreadable image (reported once).
    Size imageSize(const std::string& image) override;
    // Measured with the fonts the text is drawn with, at one pixel a design unit.
    double textWidth(const TextFormat& format, const std::string& text) override;
    // As the canvas lays the box out at one pixel a design unit.
    double textHeightNeeded(const TextBox& box) override;

  private:
    std::string assetDir_;
    const RuntimeImages* pictures_;
    std::unique_ptr<FontCache> fonts_;  // opened at the first measurement
    std::map<std::string, Size> sizes_;
};

// Width and height from a PNG file's header; {0, 0} when it is not a PNG.
Size pngSize(const std::string& path);

}  // namespace tv

#pragma once
// Pictures of the stage for the headless backend, and the image measurements its layout uses.
#include <memory>
#include <string>

#include "platform/core/Canvas.h"

namespace tv {

class Stage;

class Screenshots {
  public:
    virtual ~Screenshots() = default;
    // Draws the stage at its window size into a PNG file; false with a reason when it cannot.
    virtual bool save(const Stage& stage, const std::string& pngPath, std::string& error) = 0;
};

// The best the build has: the software renderer when the render library is there.
std::unique_ptr<Screenshots> makeScreenshots(const std::string& assetDir);
// Image sizes as the game's layout needs them (from the PNG files in the asset folder).
std::unique_ptr<Graphics> makeGraphics(const std::string& assetDir);

}  // namespace tv

#pragma once
// Pictures of the stage for the headless backend, and the image measurements its layout uses.
#include <memory>
#include <string>

#include "platform/core/Canvas.h"
#include "platform/services/PictureImport.h"

namespace tv {

class Stage;

class Screenshots {
  public:
    virtual ~Screenshots() = default;
    // Draws the stage at its window size into a PNG file; false with a reason when it cannot.
    virtual bool save(const Stage& stage, const std::string& pngPath, std::string& error) = 0;
};

// What the headless backend measures, draws and takes photos in with: one set, so that a picture
// made at run time is measured and drawn as it was decoded. The best the build has: the
// software renderer and the desktop's decoder when the render library is there.
struct HeadlessDrawing {
    std::shared_ptr<void> shared;        // what the others share; first, so it goes last
    std::unique_ptr<Graphics> graphics;  // image sizes as the game's layout needs them
    std::unique_ptr<Screenshots> screenshots;
    std::unique_ptr<PictureImport> pictures;
};
HeadlessDrawing makeDrawing(const std::string& assetDir);

}  // namespace tv

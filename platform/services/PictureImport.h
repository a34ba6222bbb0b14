#pragma once
// Photos for the family's own sentences: opening a picture file's bytes (a file dropped on the
// desktop's window, the browser's camera or gallery), a preview to place it with, the final
// picture cropped and scaled to the frame as a small JPEG, and stored pictures made drawable.
// Files arrive as FileInput through the runtime's input (Input::listenFiles).
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "platform/core/Bytes.h"
#include "platform/core/Geometry.h"
#include "platform/core/Owner.h"

namespace tv {

// A decoded photo held while the grown-up places it in the frame.
struct OpenedPicture {
    unsigned id = 0;
    Size pixels;          // the photo's own size, upright
    std::string preview;  // an image name the canvas draws: the whole photo, at most
                          // kPreviewLongestSide pixels on its longer side
    Size previewPixels;
};

// A stored picture made drawable.
struct ShownPicture {
    std::string image;  // the image name to draw it by
    Size pixels;
};

class PictureImport {
  public:
    static constexpr double kMaxMegapixels = 50;  // larger files are refused before decoding
    static constexpr std::size_t kMaxStoredBytes = 250 * 1024;
    static constexpr int kPreviewLongestSide = 1600;

    virtual ~PictureImport() = default;

    // True where a picture can be asked for (the browser's file chooser with the camera); the
    // desktop takes a file dropped on its window instead.
    virtual bool canChoose() const = 0;
    // Opens the chooser; a file picked arrives as FileInput. Call it from a press handler: the
    // browser opens a chooser only in answer to a touch or a click.
    virtual void choose() = 0;

    // Decodes a picture file (PNG, JPEG, WebP). `done` runs in step 2 of the loop, while `owner`
    // lives, with the picture, or nullopt for a file that is not a picture, is damaged or has
    // more than kMaxMegapixels (the game says "That picture could not be used.").
    virtual void open(const Bytes& file, Owner owner,
                      std::function<void(std::optional<OpenedPicture>)> done) = 0;
    // The final picture: `crop` (in the photo's pixels, clamped to it) scaled to width x height
    // pixels, as a JPEG of at most kMaxStoredBytes (the quality falls until it fits). nullopt
    // when the picture is no longer open or cannot be made.
    virtual void finish(const OpenedPicture& picture, Rect crop, int width, int height, Owner owner,
                        std::function<void(std::optional<Bytes>)> done) = 0;
    // Lets go of the decoded photo and its preview.
    virtual void close(const OpenedPicture& picture) = 0;

    // Makes stored picture bytes drawable at once (the browser draws them once decoded); nullopt
    // for bytes that are not a readable picture. The name stays until forget().
    virtual std::optional<ShownPicture> show(const Bytes& stored) = 0;
    virtual void forget(const std::string& image) = 0;

    // Hands out finished work (loop step 2).
    virtual void deliver() = 0;
};

}  // namespace tv

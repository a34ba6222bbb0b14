#pragma once
// Photo import through SDL2_image: PNG, JPEG and WebP decoded from memory, turned upright as the
// camera says, scaled with an area average (a photo many times the frame's size stays smooth),
// and saved as JPEG. The work is done in the call and handed out at the next loop step.
#include <map>
#include <vector>

#include "platform/services/PictureImport.h"

struct SDL_Surface;

namespace tv {

class RuntimeImages;

class SdlPictureImport : public PictureImport {
  public:
    explicit SdlPictureImport(RuntimeImages& images) : images_(images) {}
    ~SdlPictureImport() override;
    SdlPictureImport(const SdlPictureImport&) = delete;
    SdlPictureImport& operator=(const SdlPictureImport&) = delete;

    bool canChoose() const override { return false; }  // the desktop takes a dropped file
    void choose() override {}
    void open(const Bytes& file, Owner owner,
              std::function<void(std::optional<OpenedPicture>)> done) override;
    void finish(const OpenedPicture& picture, Rect crop, int width, int height, Owner owner,
                std::function<void(std::optional<Bytes>)> done) override;
    void close(const OpenedPicture& picture) override;
    std::optional<ShownPicture> show(const Bytes& stored) override;
    void forget(const std::string& image) override;
    void deliver() override;

    // The same work, at once (tests and the benchmark).
    std::optional<OpenedPicture> openNow(const Bytes& file);
    std::optional<Bytes> finishNow(const OpenedPicture& picture, Rect crop, int width, int height);

  private:
    struct Open {
        SDL_Surface* upright = nullptr;  // RGB, 3 bytes a pixel
        std::string preview;
    };
    RuntimeImages& images_;
    std::map<unsigned, Open> open_;
    unsigned next_ = 1;
    std::vector<std::function<void()>> done_;
};

// The picture in a file, upright and without transparency (RGB24); nullptr when it is not a
// PNG, JPEG or WebP, is damaged, or has more than PictureImport::kMaxMegapixels.
SDL_Surface* decodePicture(const Bytes& file);
// `crop` of `source` (RGB24) scaled to width x height, as RGB24.
SDL_Surface* scalePicture(const SDL_Surface& source, Rect crop, int width, int height);
// A JPEG of at most `maxBytes`, its quality falling until it fits; nullopt when even the lowest
// is too large.
std::optional<Bytes> encodeJpegWithin(SDL_Surface& picture, std::size_t maxBytes);

}  // namespace tv

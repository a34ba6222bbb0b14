#pragma once
// PNG images of the asset folder as textures of one renderer, loaded on first use.
#include <map>
#include <string>

struct SDL_Renderer;
struct SDL_Texture;

namespace tv {

class ImageCache {
  public:
    ImageCache(SDL_Renderer* renderer, std::string assetDir);
    ~ImageCache();
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    // nullptr for an image that is missing or cannot be loaded (reported once).
    SDL_Texture* texture(const std::string& image);
    void clear();

  private:
    SDL_Renderer* renderer_;
    std::string assetDir_;
    std::map<std::string, SDL_Texture*> textures_;
};

}  // namespace tv

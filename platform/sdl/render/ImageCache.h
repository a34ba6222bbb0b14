#pragma once
// PNG images of the asset folder as textures of one renderer, loaded on first use.
#include <map>
#include <set>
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
    // Destroys every texture but those named; an image that could not be loaded stays known, so
    // that it is reported once.
    // Returns how many went.
    std::size_t releaseExcept(const std::set<std::string>& keep);
    bool holds(const std::string& image) const {
        auto it = textures_.find(image);
        return it != textures_.end() && it->second;
    }

  private:
    SDL_Renderer* renderer_;
    std::string assetDir_;
    std::map<std::string, SDL_Texture*> textures_;
};

}  // namespace tv

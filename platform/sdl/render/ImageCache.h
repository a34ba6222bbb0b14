#pragma once
// PNG images of the asset folder, and pictures made at run time, as textures of one renderer,
// made on first use.
#include <map>
#include <set>
#include <string>

struct SDL_Renderer;
struct SDL_Texture;

namespace tv {

class RuntimeImages;

class ImageCache {
  public:
    // `pictures`, when given, holds the pictures made at run time, drawn by their names too.
    ImageCache(SDL_Renderer* renderer, std::string assetDir,
               const RuntimeImages* pictures = nullptr);
    ~ImageCache();
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    // nullptr for an image that is missing or cannot be loaded (reported once).
    SDL_Texture* texture(const std::string& image);
    void clear();
    // Lets go of the textures of run-time pictures that have been removed.
    void dropRemovedPictures();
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
    const RuntimeImages* pictures_;
    std::map<std::string, SDL_Texture*> textures_;
};

}  // namespace tv

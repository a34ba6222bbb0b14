#pragma once
// Pictures made while the game runs (a photo being placed, a stored photo shown as a scene),
// drawn by name like the asset folder's images. Their names begin "picture:".
#include <map>
#include <memory>
#include <string>

struct SDL_Surface;

namespace tv {

class RuntimeImages {
  public:
    static bool isRuntimeName(const std::string& image) { return image.rfind("picture:", 0) == 0; }

    // Takes the surface and gives it a fresh name.
    std::string add(SDL_Surface* surface);
    void remove(const std::string& image);
    // nullptr for a name never given or removed.
    SDL_Surface* find(const std::string& image) const;
    std::size_t count() const { return surfaces_.size(); }

  private:
    struct FreeSurface {
        void operator()(SDL_Surface* s) const;
    };
    std::map<std::string, std::unique_ptr<SDL_Surface, FreeSurface>> surfaces_;
    unsigned long next_ = 1;
};

}  // namespace tv

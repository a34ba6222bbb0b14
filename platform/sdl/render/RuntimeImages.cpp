/*
 * Owns the surfaces made at run time and lends them out by name; a pointer from find() lasts until
 * remove() or the end of the store.
 */
#include "platform/sdl/render/RuntimeImages.h"

#include <SDL.h>

namespace tv {

void RuntimeImages::FreeSurface::operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }

std::string RuntimeImages::add(SDL_Surface* surface) {
    // The counter only goes up, so a removed name is not handed out to a later picture.
    std::string name = "picture:" + std::to_string(next_++);
    surfaces_[name].reset(surface);
    return name;
}

void RuntimeImages::remove(const std::string& image) { surfaces_.erase(image); }

SDL_Surface* RuntimeImages::find(const std::string& image) const {
    auto it = surfaces_.find(image);
    return it == surfaces_.end() ? nullptr : it->second.get();
}

}  // namespace tv

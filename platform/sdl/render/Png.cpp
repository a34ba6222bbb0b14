/*
 * Moves pixels out of SDL: one function writes a surface to disk as a PNG, the other copies the
 * renderer's output into a new surface that can be handed to it. Neither takes ownership of its
 * argument.
 */
#include "platform/sdl/render/Png.h"

#include <SDL.h>
#include <SDL_image.h>

namespace tv {

bool savePng(SDL_Surface* surface, const std::string& path) {
    if (!surface) return false;
    if (IMG_SavePNG(surface, path.c_str()) != 0) {
        SDL_Log("cannot save %s: %s", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

SDL_Surface* readRenderer(SDL_Renderer* renderer) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return nullptr;
    // The format matches the one requested from SDL_RenderReadPixels, so rows land unconverted;
    // the caller frees the surface.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels,
                             surface->pitch) != 0) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

}  // namespace tv

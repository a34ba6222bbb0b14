#pragma once
#include <string>

struct SDL_Surface;
struct SDL_Renderer;

namespace tv {

// Writes the surface as a PNG file; false (and a message) when that fails.
bool savePng(SDL_Surface* surface, const std::string& path);
// What the renderer has drawn so far, as a new RGBA surface (nullptr on failure).
SDL_Surface* readRenderer(SDL_Renderer* renderer);

}  // namespace tv

/*
 * Finds the asset folder and builds picture and sound paths inside it as plain strings, without
 * checking that the file exists.
 */
#include "platform/sdl/render/AssetPaths.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

namespace tv {

std::string defaultAssetDir() {
    if (const char* env = std::getenv("TAVORA_ASSET_DIR"); env && *env) return env;
#ifdef TAVORA_ASSET_DIR
    std::error_code ec;
    // With the error code, a folder that cannot be examined counts as absent instead of throwing.
    if (std::filesystem::is_directory(TAVORA_ASSET_DIR, ec)) return TAVORA_ASSET_DIR;
#endif
    std::string dir = "assets";
    // SDL's path ends in a separator; without one, `assets` is relative to the working directory.
    if (char* base = SDL_GetBasePath()) {
        dir = std::string(base) + "assets";
        SDL_free(base);
    }
    return dir;
}

namespace {
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
}  // namespace

std::string imagePath(const std::string& assetDir, const std::string& image) {
    if (endsWith(image, ".png")) return assetDir + "/" + image;
    return assetDir + "/img/" + image + ".png";
}

std::string soundPath(const std::string& assetDir, const std::string& sound) {
    return assetDir + "/snd/" + sound + ".ogg";
}

}  // namespace tv

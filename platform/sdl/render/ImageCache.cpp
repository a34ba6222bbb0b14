/*
 * Keeps one texture per image name, made the first time texture() is asked for that name. Names
 * that begin "picture:" are looked up in the run-time pictures, others are read as files of the
 * asset folder. A null entry in the map marks an asset that failed to load, so it is not tried
 * again until clear(). The cache owns its textures, so a pointer it gave out is dead once clear(),
 * releaseExcept() or dropRemovedPictures() destroys that texture.
 */
#include "platform/sdl/render/ImageCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/sdl/render/AssetPaths.h"
#include "platform/sdl/render/RuntimeImages.h"

namespace tv {

ImageCache::ImageCache(SDL_Renderer* renderer, std::string assetDir, const RuntimeImages* pictures)
    : renderer_(renderer), assetDir_(std::move(assetDir)), pictures_(pictures) {
    IMG_Init(IMG_INIT_PNG);
}

ImageCache::~ImageCache() { clear(); }

void ImageCache::clear() {
    for (auto& [name, texture] : textures_)
        if (texture) SDL_DestroyTexture(texture);
    textures_.clear();
}

std::size_t ImageCache::releaseExcept(const std::set<std::string>& keep) {
    std::size_t released = 0;
    for (auto it = textures_.begin(); it != textures_.end();) {
        // Null entries are stepped over as well, which keeps failed assets known and out of the
        // returned count.
        if (!it->second || keep.count(it->first)) {
            ++it;
            continue;
        }
        SDL_DestroyTexture(it->second);
        it = textures_.erase(it);
        ++released;
    }
    return released;
}

void ImageCache::dropRemovedPictures() {
    // The texture is destroyed inside the test, since erasing the entry frees only the map's raw
    // pointer. Without a picture store every run-time name counts as removed.
    std::erase_if(textures_, [this](const auto& entry) {
        if (!RuntimeImages::isRuntimeName(entry.first)) return false;
        if (pictures_ && pictures_->find(entry.first)) return false;
        if (entry.second) SDL_DestroyTexture(entry.second);
        return true;
    });
}

SDL_Texture* ImageCache::texture(const std::string& image) {
    auto it = textures_.find(image);
    if (it != textures_.end()) return it->second;
    if (RuntimeImages::isRuntimeName(image)) {
        // Not remembered when missing: a picture may be shown a moment after its name is used.
        SDL_Surface* picture = pictures_ ? pictures_->find(image) : nullptr;
        // The texture is a copy of the pixels, so the surface stays with the picture store.
        SDL_Texture* texture = picture ? SDL_CreateTextureFromSurface(renderer_, picture) : nullptr;
        if (!texture) return nullptr;
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        return textures_[image] = texture;
    }
    SDL_Texture* texture = nullptr;
    std::string path = imagePath(assetDir_, image);
    if (SDL_Surface* surface = IMG_Load(path.c_str())) {
        texture = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_FreeSurface(surface);
    }
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    } else {
        SDL_Log("canvas: cannot draw image \"%s\" (%s): %s", image.c_str(), path.c_str(),
                SDL_GetError());
    }
    textures_[image] = texture;  // a missing image is remembered too, so it is reported once
    return texture;
}

}  // namespace tv

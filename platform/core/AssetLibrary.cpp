/*
 * Keeps makers and sound names by class name and builds display objects on request. Registration
 * has to come before the lookups, which report an unknown name on stderr and return an empty
 * result instead of throwing.
 */
#include "platform/core/AssetLibrary.h"

#include <cassert>
#include <cstdio>

#include "platform/core/Canvas.h"

namespace tv {

void AssetLibrary::registerClass(const std::string& className, Maker maker) {
    // Registering a name again replaces its earlier maker.
    classes_[className] = std::move(maker);
}

void AssetLibrary::registerSound(const std::string& className) { sounds_[className] = true; }

DisplayPtr AssetLibrary::make(const std::string& className) const {
    auto it = classes_.find(className);
    if (it == classes_.end()) {
        std::fprintf(stderr, "asset library: no class \"%s\"\n", className.c_str());
        return nullptr;
    }
    DisplayPtr made = it->second();
    // A name the maker set itself is kept.
    if (made && made->name.empty()) made->name = className;
    return made;
}

std::string AssetLibrary::sound(const std::string& className) const {
    if (!hasSound(className)) {
        std::fprintf(stderr, "asset library: no sound \"%s\"\n", className.c_str());
        return {};
    }
    return className;
}

std::shared_ptr<Bitmap> AssetLibrary::bitmap(const std::string& image,
                                             const std::string& name) const {
    // The size is read once, here, so setGraphics must come first; without it the bitmap gets a
    // default Size.
    Size size = graphics_ ? graphics_->imageSize(image) : Size{};
    return std::make_shared<Bitmap>(name.empty() ? image : name, image, size);
}

}  // namespace tv

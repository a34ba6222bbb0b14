#pragma once
// The asset library: clips and sounds made by class name. The game's assets/ fills the registry;
// asking for a name nobody registered is a programming error that adds nothing.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/core/DisplayObject.h"

namespace tv {

class Graphics;

class AssetLibrary {
  public:
    using Maker = std::function<DisplayPtr()>;

    void registerClass(const std::string& className, Maker maker);
    void registerSound(const std::string& className);
    bool hasClass(const std::string& className) const { return classes_.count(className) != 0; }
    bool hasSound(const std::string& className) const { return sounds_.count(className) != 0; }

    // A new instance of the class, named after it; nullptr (and a message) for an unknown name.
    DisplayPtr make(const std::string& className) const;
    template <class T>
    std::shared_ptr<T> makeAs(const std::string& className) const {
        return std::dynamic_pointer_cast<T>(make(className));
    }
    // The sound's name, checked against the registry ("" for an unknown name).
    std::string sound(const std::string& className) const;

    // A bitmap of an image in the asset folder, at the image's own size.
    std::shared_ptr<Bitmap> bitmap(const std::string& image, const std::string& name = {}) const;
    void setGraphics(Graphics* graphics) { graphics_ = graphics; }
    Graphics* graphics() const { return graphics_; }

  private:
    std::map<std::string, Maker> classes_;
    std::map<std::string, bool> sounds_;
    Graphics* graphics_ = nullptr;
};

}  // namespace tv

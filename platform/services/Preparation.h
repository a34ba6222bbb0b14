#pragma once
// Making art and sound ready ahead of use. The game names what its next screens will show and
// play; a backend that can (the desktop) prepares it in the loop's spare time and lets go of what
// it prepared for an earlier window that is no longer named. Nothing here is needed for drawing
// or playing: anything not prepared still loads when it is first drawn or played.
#include <string>
#include <vector>

#include "platform/core/FirstScreens.h"

namespace tv {

struct AssetRef {
    AssetKind kind;
    std::string name;  // the library's name: "scene7", "Qus71", "SntS7", "Velcro"
    bool operator==(const AssetRef&) const = default;
};

// Images and sounds, most urgent first.
struct AssetWindow {
    std::vector<AssetRef> assets;
    void image(std::string name) { assets.push_back({AssetKind::Image, std::move(name)}); }
    void sound(std::string name) { assets.push_back({AssetKind::Sound, std::move(name)}); }
    void append(const AssetWindow& more) {
        assets.insert(assets.end(), more.assets.begin(), more.assets.end());
    }
    bool has(AssetKind kind, const std::string& name) const {
        for (const AssetRef& a : assets)
            if (a.kind == kind && a.name == name) return true;
        return false;
    }
};

class AssetPreparation {
  public:
    virtual ~AssetPreparation() = default;
    // Replaces the window named before. What the first screens need stays prepared whatever the
    // window says.
    virtual void keepReady(const AssetWindow& window) = 0;
};

}  // namespace tv

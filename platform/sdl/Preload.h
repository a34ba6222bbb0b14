#pragma once
// What the desktop prepares ahead of use: images as textures and sounds decoded. First the
// package proper, what the first screens need (the loading screen's bar shows its progress in
// bytes); then, in the loop's spare time, the rest: the question scenes, tiles and reward
// animations, long before a child reaches them. Anything not yet prepared still loads on first
// use, as before.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/sdl/DeviceInfo.h"

namespace tv {

class SdlAudio;
class SdlCanvas;

class Preloader : public PackageProgress {
  public:
    Preloader(std::string assetDir, SdlCanvas* canvas, SdlAudio* audio);

    // Prepares items for about `budgetMs` (always at least one); false once nothing is left.
    bool step(double budgetMs);
    bool packageDone() const { return packageDone_ >= packageBytes_; }
    bool allDone() const { return next_ >= items_.size(); }
    double bytesLoaded() const override { return packageDone_; }
    double bytesTotal() const override { return packageBytes_; }

    struct Item {
        enum Kind { Image, Sound } kind;
        std::string name;  // as the game names it: "bg_home", "Velcro"
        double bytes;
        bool package;  // needed by the first screens
    };
    const std::vector<Item>& items() const { return items_; }

  private:
    void prepare(const Item& item);

    SdlCanvas* canvas_;
    SdlAudio* audio_;
    std::vector<Item> items_;  // the package first
    std::size_t next_ = 0;
    double packageBytes_ = 0, packageDone_ = 0;
};

// Whether an image or sound belongs to the first screens (loading, intro, login, registration,
// sum gate, home); question art, reward animations and narration come later.
bool neededByTheFirstScreens(Preloader::Item::Kind kind, const std::string& name);

}  // namespace tv

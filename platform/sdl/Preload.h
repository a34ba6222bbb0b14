#pragma once
// What the desktop prepares ahead of use: images as textures and sounds decoded. First the
// package proper, what the first screens need (the loading screen's bar shows its progress in
// bytes). Then, in the loop's spare time, the window the game names (the question on screen, the
// next ones of the round and their rewards). Each new window lets go of everything else that is
// neither on the screen nor playing, the package included, so memory follows the child through
// the round instead of holding every screen and question at once. Anything not prepared still
// loads on first use.
#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "platform/sdl/DeviceInfo.h"
#include "platform/services/Preparation.h"

namespace tv {

class SdlAudio;
class SdlCanvas;

class Preloader : public PackageProgress, public AssetPreparation {
  public:
    Preloader(std::string assetDir, SdlCanvas* canvas, SdlAudio* audio);

    // Prepares items for about `budgetMs` (always at least one); false once nothing is left.
    bool step(double budgetMs);
    bool packageDone() const { return packageDone_ >= packageBytes_; }
    // The package and the window are ready, and nothing is waiting to be let go.
    bool allDone() const {
        return next_ >= packageItems_ && windowNext_ >= window_.size() && !releasePending_;
    }
    double bytesLoaded() const override { return packageDone_; }
    double bytesTotal() const override { return packageBytes_; }
    void keepReady(const AssetWindow& window) override;

    struct Item {
        enum Kind { Image, Sound } kind;
        std::string name;  // as the game names it: "bg_home", "Velcro"
        double bytes;
        bool package;  // needed by the first screens
    };
    // Every image and sound of the asset folder, the package first.
    const std::vector<Item>& items() const { return items_; }
    // The window's items in the order they are prepared: those the folder holds, each once.
    const std::vector<Item>& window() const { return window_; }

  private:
    void prepare(const Item& item);
    void release();

    SdlCanvas* canvas_;
    SdlAudio* audio_;
    std::vector<Item> items_;       // the package first
    std::size_t packageItems_ = 0;  // the first items are the package's
    std::size_t next_ = 0;          // the next package item
    double packageBytes_ = 0, packageDone_ = 0;
    std::vector<Item> window_;
    std::size_t windowNext_ = 0;
    std::set<std::string> keepImages_, keepSounds_;  // the package's and the window's
    bool releasePending_ = false;   // a new window's leftovers, or a sound that was still playing
    bool imagesToRelease_ = false;  // a new window's
};

// Whether an image or sound belongs to the first screens (loading, intro, login, registration);
// the sum gate, home and all after them come later.
bool neededByTheFirstScreens(Preloader::Item::Kind kind, const std::string& name);

}  // namespace tv

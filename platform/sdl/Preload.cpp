#include "platform/sdl/Preload.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/core/FirstScreens.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/render/SdlCanvas.h"

namespace tv {

namespace fs = std::filesystem;

namespace {

// Textures and decoded sounds are large blocks the allocator would otherwise keep for later.
void returnFreedMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The files of one asset subfolder with one extension, by name without it, sorted.
void collect(const std::string& assetDir, const char* folder, const char* extension,
             Preloader::Item::Kind kind, std::vector<Preloader::Item>& out) {
    std::error_code ec;
    std::vector<Preloader::Item> found;
    for (auto it = fs::directory_iterator(fs::path(assetDir) / folder, ec);
         !ec && it != fs::directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != extension) continue;
        std::string name = it->path().stem().string();
        double bytes = double(it->file_size(ec));
        found.push_back({kind, name, ec ? 0.0 : bytes, neededByTheFirstScreens(kind, name)});
    }
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });
    out.insert(out.end(), found.begin(), found.end());
}

}  // namespace

bool neededByTheFirstScreens(Preloader::Item::Kind kind, const std::string& name) {
    return neededByTheFirstScreens(
        kind == Preloader::Item::Sound ? AssetKind::Sound : AssetKind::Image, name);
}

Preloader::Preloader(std::string assetDir, SdlCanvas* canvas, SdlAudio* audio)
    : canvas_(canvas), audio_(audio) {
    collect(assetDir, "img", ".png", Item::Image, items_);
    collect(assetDir, "snd", ".ogg", Item::Sound, items_);
    // The loading screen's own art first, then the rest of the package, then everything else.
    auto rank = [](const Item& i) {
        if (!i.package) return 2;
        return startsWith(i.name, "bg_loading") || startsWith(i.name, "loader_") ? 0 : 1;
    };
    std::stable_sort(items_.begin(), items_.end(),
                     [&](const Item& a, const Item& b) { return rank(a) < rank(b); });
    for (const Item& item : items_) {
        if (!item.package) continue;
        ++packageItems_;
        packageBytes_ += item.bytes;
        (item.kind == Item::Image ? keepImages_ : keepSounds_).insert(item.name);
    }
}

void Preloader::keepReady(const AssetWindow& window) {
    // The new window replaces the old one, in the order it was named. From now on the package
    // is held only while it is named or on the screen, like the rest.
    keepImages_.clear();
    keepSounds_.clear();
    window_.clear();
    windowNext_ = 0;
    for (const AssetRef& asset : window.assets) {
        const Item::Kind kind = asset.kind == AssetKind::Image ? Item::Image : Item::Sound;
        auto it = std::find_if(items_.begin(), items_.end(), [&](const Item& i) {
            return i.kind == kind && i.name == asset.name;
        });
        auto& keep = kind == Item::Image ? keepImages_ : keepSounds_;
        if (it != items_.end() && keep.insert(asset.name).second) window_.push_back(*it);
    }
    // Let go at the next step, after a frame of the screen that named the window was drawn, so
    // that what that screen shows is kept.
    releasePending_ = imagesToRelease_ = true;
}

void Preloader::release() {
    // What the last frame drew and the sounds still playing stay too.
    std::size_t freed = 0;
    if (imagesToRelease_ && canvas_) freed += canvas_->releaseImagesExcept(keepImages_);
    imagesToRelease_ = false;
    bool soundsLeft = false;
    if (audio_) freed += audio_->releaseExcept(keepSounds_, soundsLeft);
    releasePending_ = soundsLeft;
    if (freed > 0) returnFreedMemory();
}

bool Preloader::step(double budgetMs) {
    using Clock = std::chrono::steady_clock;
    auto start = Clock::now();
    if (releasePending_) release();
    while (next_ < packageItems_ || windowNext_ < window_.size()) {
        if (next_ < packageItems_) {
            const Item& item = items_[next_++];
            prepare(item);
            packageDone_ += item.bytes;
        } else {
            prepare(window_[windowNext_++]);
        }
        if (std::chrono::duration<double, std::milli>(Clock::now() - start).count() >= budgetMs)
            break;
    }
    return !allDone();
}

void Preloader::prepare(const Item& item) {
    if (item.kind == Item::Image && canvas_) canvas_->prepareImage(item.name);
    if (item.kind == Item::Sound && audio_) audio_->prepare(item.name);
}

}  // namespace tv

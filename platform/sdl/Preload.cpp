#include "platform/sdl/Preload.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "platform/core/FirstScreens.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/render/SdlCanvas.h"

namespace tv {

namespace fs = std::filesystem;

namespace {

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
    for (const Item& item : items_)
        if (item.package) packageBytes_ += item.bytes;
}

bool Preloader::step(double budgetMs) {
    using Clock = std::chrono::steady_clock;
    auto start = Clock::now();
    do {
        if (allDone()) return false;
        const Item& item = items_[next_++];
        prepare(item);
        if (item.package) packageDone_ += item.bytes;
    } while (std::chrono::duration<double, std::milli>(Clock::now() - start).count() < budgetMs);
    return !allDone();
}

void Preloader::prepare(const Item& item) {
    if (item.kind == Item::Image && canvas_) canvas_->prepareImage(item.name);
    if (item.kind == Item::Sound && audio_) audio_->prepare(item.name);
}

}  // namespace tv

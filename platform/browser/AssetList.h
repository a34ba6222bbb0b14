#pragma once
// The site's assets as its builder listed them (assets/list.json): every image with its size,
// every sound, their bytes, and the font's metrics. The first screens' package is fetched first,
// with the loading screen's own art at its head; the rest follows in the background.
#include <map>
#include <string>
#include <vector>

#include "platform/browser/BrowserCanvas.h"
#include "platform/core/Geometry.h"

namespace tv::browser {

struct AssetFile {
    std::string path;  // under assets/: "img/bg_home.png", "snd/intro.ogg"
    double bytes = 0;
    bool package = false;  // needed by the first screens
};

class AssetList {
  public:
    // Reads the builder's JSON; anything unreadable leaves the list empty. Of each sound's two
    // encodings only the file ending in `soundEnding` (".ogg", ".mp3") is taken.
    AssetList(const std::string& json, const std::string& soundEnding);

    Size imageSize(const std::string& image) const;
    const FontMetrics& font() const { return font_; }
    const std::vector<AssetFile>& files() const { return files_; }  // the package first
    double packageBytes() const { return packageBytes_; }
    // The paths of the package and of the rest, one a line, in the order they are fetched.
    // Sounds are only fetched ahead: the sound service decodes each at its first play.
    std::string packagePaths() const { return paths(true); }
    std::string laterPaths() const { return paths(false); }

  private:
    std::string paths(bool package) const;
    std::map<std::string, Size> sizes_;  // by image name ("bg_home") and by path
    std::vector<AssetFile> files_;
    FontMetrics font_;
    double packageBytes_ = 0;
};

}  // namespace tv::browser

// Used while the build has no software renderer: image sizes come from the PNG headers, and a
// screenshot says clearly that it cannot be taken.
#include <cstdint>
#include <fstream>
#include <map>

#include "platform/headless/Screenshot.h"

namespace tv {

namespace {

class NoScreenshots : public Screenshots {
  public:
    bool save(const Stage&, const std::string&, std::string& error) override {
        error = "screenshots need the software renderer, which this build does not have";
        return false;
    }
};

// Reads width and height from a PNG's IHDR chunk.
class PngHeaderGraphics : public Graphics {
  public:
    explicit PngHeaderGraphics(std::string dir) : dir_(std::move(dir)) {}
    Size imageSize(const std::string& image) override {
        auto it = sizes_.find(image);
        if (it != sizes_.end()) return it->second;
        Size size;
        for (const std::string& path :
             {dir_ + "/img/" + image + ".png", dir_ + "/" + image + ".png", dir_ + "/" + image}) {
            std::ifstream in(path, std::ios::binary);
            unsigned char h[24];
            if (!in.read(reinterpret_cast<char*>(h), sizeof h)) continue;
            if (h[0] != 0x89 || h[1] != 'P' || h[12] != 'I' || h[13] != 'H') continue;
            auto be = [&](int at) {
                return std::uint32_t(h[at]) << 24 | h[at + 1] << 16 | h[at + 2] << 8 | h[at + 3];
            };
            size = {double(be(16)), double(be(20))};
            break;
        }
        return sizes_[image] = size;
    }

  private:
    std::string dir_;
    std::map<std::string, Size> sizes_;
};

}  // namespace

std::unique_ptr<Screenshots> makeScreenshots(const std::string&) {
    return std::make_unique<NoScreenshots>();
}
std::unique_ptr<Graphics> makeGraphics(const std::string& assetDir) {
    return std::make_unique<PngHeaderGraphics>(assetDir);
}

}  // namespace tv

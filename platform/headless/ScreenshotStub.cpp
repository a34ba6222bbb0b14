// Used while the build has no software renderer: image sizes come from the PNG headers, a
// screenshot says clearly that it cannot be taken, and photos are judged by their headers alone.
#include <cstdint>
#include <fstream>
#include <map>
#include <vector>

#include "platform/core/PictureHeader.h"
#include "platform/headless/Screenshot.h"

namespace tv {

namespace {

// Every save fails with a reason and leaves the file system untouched.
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
    PngHeaderGraphics(std::string dir, const std::map<std::string, Size>& pictures)
        : dir_(std::move(dir)), pictures_(pictures) {}
    Size imageSize(const std::string& image) override {
        // Pictures made at run time come first and are not copied into sizes_, so closing or
        // forgetting one takes effect at once.
        auto picture = pictures_.find(image);
        if (picture != pictures_.end()) return picture->second;
        auto it = sizes_.find(image);
        if (it != sizes_.end()) return it->second;
        Size size;
        // Tried in this order; the first file with a fitting header wins, and an unreadable or
        // unfitting one just passes the turn to the next.
        for (const std::string& path :
             {dir_ + "/img/" + image + ".png", dir_ + "/" + image + ".png", dir_ + "/" + image}) {
            std::ifstream in(path, std::ios::binary);
            // 24 bytes reach just to the end of the height: 8 of signature, 8 of chunk length and
            // type, then 4 each for width and height. A shorter file is skipped.
            unsigned char h[24];
            if (!in.read(reinterpret_cast<char*>(h), sizeof h)) continue;
            if (h[0] != 0x89 || h[1] != 'P' || h[12] != 'I' || h[13] != 'H') continue;
            auto be = [&](int at) {
                // PNG numbers are big-endian: the bytes 0, 0, 1, 64 give 1 * 256 + 64 = 320.
                return std::uint32_t(h[at]) << 24 | h[at + 1] << 16 | h[at + 2] << 8 | h[at + 3];
            };
            size = {double(be(16)), double(be(20))};
            break;
        }
        // A miss is cached as well, so a file that appears after the first question is not
        // noticed.
        return sizes_[image] = size;
    }

  private:
    std::string dir_;
    const std::map<std::string, Size>& pictures_;
    std::map<std::string, Size> sizes_;
};

// A file whose header names a size within bounds opens; the file itself stands for the picture
// made of it, where it is small enough to keep.
class HeaderPictureImport : public PictureImport {
  public:
    explicit HeaderPictureImport(std::map<std::string, Size>& shown) : shown_(shown) {}
    bool canChoose() const override { return false; }
    void choose() override {}
    void open(const Bytes& file, Owner owner,
              std::function<void(std::optional<OpenedPicture>)> done) override {
        std::optional<OpenedPicture> picture;
        auto header = readPictureHeader(file);
        if (header && header->megapixels() <= kMaxMegapixels) {
            OpenedPicture p;
            // Read before name() advances the counter, so id and preview share a number: with
            // next_ at 4, the id is 4, the preview "picture:4", and next_ becomes 5.
            p.id = next_;
            p.pixels = p.previewPixels = {double(header->width), double(header->height)};
            p.preview = name();
            // Entering the size here is what lets PngHeaderGraphics measure the preview by name.
            shown_[p.preview] = p.pixels;
            files_[p.id] = file;
            picture = p;
        }
        // A rejected file is reported too, as an empty optional, and like a success it waits for
        // deliver.
        later(owner, std::move(done), picture);
    }
    // The crop and the requested sizes are ignored: the result is the opened file unchanged, or
    // nothing when it exceeds kMaxStoredBytes or the picture was already closed.
    void finish(const OpenedPicture& picture, Rect, int, int, Owner owner,
                std::function<void(std::optional<Bytes>)> done) override {
        std::optional<Bytes> out;
        auto it = files_.find(picture.id);
        if (it != files_.end() && it->second.size() <= kMaxStoredBytes) out = it->second;
        later(owner, std::move(done), out);
    }
    void close(const OpenedPicture& picture) override {
        files_.erase(picture.id);
        shown_.erase(picture.preview);
    }
    // Answers at once instead of through deliver. The name comes from the same counter as opened
    // pictures, so the two kinds cannot collide, and its size stays in shown_ until forget.
    std::optional<ShownPicture> show(const Bytes& stored) override {
        auto header = readPictureHeader(stored);
        if (!header) return std::nullopt;
        ShownPicture shown{name(), {double(header->width), double(header->height)}};
        shown_[shown.image] = shown.pixels;
        return shown;
    }
    void forget(const std::string& image) override { shown_.erase(image); }
    void deliver() override {
        // The list is taken out before running, so a callback that opens or finishes another
        // picture queues it for the next deliver and does not disturb this loop.
        auto done = std::move(done_);
        done_.clear();
        for (auto& d : done) d();
    }

  private:
    std::string name() { return "picture:" + std::to_string(next_++); }
    template <class T>
    void later(Owner owner, std::function<void(T)> done, T value) {
        // The value is held by copy, so a result already queued survives a close of its picture.
        done_.push_back(
            [done = guarded(std::move(owner), std::move(done)), value] { done(value); });
    }
    std::map<std::string, Size>& shown_;
    std::map<unsigned, Bytes> files_;
    unsigned next_ = 1;
    std::vector<std::function<void()>> done_;
};

}  // namespace

HeadlessDrawing makeDrawing(const std::string& assetDir) {
    // This map is the link between the parts: the importer writes sizes into it and the graphics
    // read them. Both hold plain references, so d.shared has to keep it alive.
    auto shown = std::make_shared<std::map<std::string, Size>>();
    HeadlessDrawing d;
    d.shared = shown;
    d.graphics = std::make_unique<PngHeaderGraphics>(assetDir, *shown);
    d.screenshots = std::make_unique<NoScreenshots>();
    d.pictures = std::make_unique<HeaderPictureImport>(*shown);
    return d;
}

}  // namespace tv

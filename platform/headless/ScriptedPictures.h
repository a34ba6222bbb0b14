#pragma once
// Photo import for the headless backend: files are judged by their headers, a chooser that a
// test can make present, and every picture drawable by name.
#include <map>
#include <vector>

#include "platform/headless/Events.h"
#include "platform/services/PictureImport.h"

namespace tv {

class ScriptedPictureImport : public PictureImport {
  public:
    bool canChoose() const override { return chooser; }
    void choose() override { ++choosersOpened; }
    void open(const Bytes& file, Owner owner,
              std::function<void(std::optional<OpenedPicture>)> done) override;
    void finish(const OpenedPicture& picture, Rect crop, int width, int height, Owner owner,
                std::function<void(std::optional<Bytes>)> done) override;
    void close(const OpenedPicture& picture) override { open_.erase(picture.id); }
    std::optional<ShownPicture> show(const Bytes& stored) override;
    void forget(const std::string& image) override { shown_.erase(image); }
    void deliver() override;

    bool shows(const std::string& image) const { return shown_.count(image) != 0; }

    bool chooser = false;  // true: play a browser, which opens a chooser on request
    int choosersOpened = 0;

  private:
    std::map<unsigned, Bytes> open_;
    std::map<std::string, Size> shown_;
    unsigned next_ = 1;
    std::vector<std::function<void()>> done_;
};

}  // namespace tv

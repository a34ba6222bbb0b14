#pragma once
// Photo import for the headless backend: the decoder the build has (the desktop's), with a
// chooser a test can make present, as the browser has one, and count the times it opened.
#include <memory>

#include "platform/services/PictureImport.h"

namespace tv {

class ScriptedPictureImport : public PictureImport {
  public:
    explicit ScriptedPictureImport(std::unique_ptr<PictureImport> decoder)
        : decoder_(std::move(decoder)) {}

    bool canChoose() const override { return chooser; }
    void choose() override { ++choosersOpened; }
    void open(const Bytes& file, Owner owner,
              std::function<void(std::optional<OpenedPicture>)> done) override {
        decoder_->open(file, std::move(owner), std::move(done));
    }
    void finish(const OpenedPicture& picture, Rect crop, int width, int height, Owner owner,
                std::function<void(std::optional<Bytes>)> done) override {
        decoder_->finish(picture, crop, width, height, std::move(owner), std::move(done));
    }
    void close(const OpenedPicture& picture) override { decoder_->close(picture); }
    std::optional<ShownPicture> show(const Bytes& stored) override {
        return decoder_->show(stored);
    }
    void forget(const std::string& image) override { decoder_->forget(image); }
    void deliver() override { decoder_->deliver(); }

    bool chooser = false;  // true: play a browser, which opens a chooser on request
    int choosersOpened = 0;

  private:
    std::unique_ptr<PictureImport> decoder_;
};

}  // namespace tv

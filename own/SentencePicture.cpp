/*
 * Turns a sentence's picture into the image to draw it by: a library picture passes its own id
 * straight through, while a photo's stored bytes go to the picture service, whose image is
 * remembered by hash until the shelf is destroyed.
 */
#include "own/SentencePicture.h"

#include <functional>

#include "own/OwnSentence.h"
#include "platform/services/PictureImport.h"

namespace tavora {

tv::Bytes bytesOf(const std::string& stored) { return {stored.begin(), stored.end()}; }

std::string storedOf(const tv::Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

PictureShelf::~PictureShelf() {
    if (!pictures_) return;
    for (const auto& [hash, image] : shown_) pictures_->forget(image);
}

std::string PictureShelf::imageOf(const OwnSentence& sentence) {
    if (!sentence.picture.isPhoto()) return sentence.picture.libraryId;
    return imageOfPhoto(sentence.picture.photo);
}

std::string PictureShelf::imageOfPhoto(const std::string& storedPhoto) {
    if (!pictures_ || storedPhoto.empty()) return {};
    const std::size_t hash = std::hash<std::string>{}(storedPhoto);
    if (auto it = shown_.find(hash); it != shown_.end()) return it->second;
    auto shown = pictures_->show(bytesOf(storedPhoto));
    // A photo that could not be shown is not remembered, so the next call tries it again.
    if (!shown) return {};
    shown_[hash] = shown->image;
    return shown->image;
}

}  // namespace tavora

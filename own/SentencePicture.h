#pragma once
// Drawing a sentence's picture: a library picture by its own image, a photo through an image the
// picture service makes of its stored bytes. A shelf keeps the photos it made drawable while
// its screen lives and lets go of them with it.
#include <map>
#include <string>

#include "platform/core/Bytes.h"

namespace tv {
class PictureImport;
}

namespace tavora {

struct OwnSentence;

// The stored form keeps bytes as text; the services take them as bytes.
tv::Bytes bytesOf(const std::string& stored);
std::string storedOf(const tv::Bytes& bytes);

class PictureShelf {
  public:
    explicit PictureShelf(tv::PictureImport* pictures) : pictures_(pictures) {}
    ~PictureShelf();
    PictureShelf(const PictureShelf&) = delete;
    PictureShelf& operator=(const PictureShelf&) = delete;

    // The image to draw the sentence's picture by; empty when a photo cannot be drawn.
    std::string imageOf(const OwnSentence& sentence);
    std::string imageOfPhoto(const std::string& storedPhoto);

  private:
    tv::PictureImport* pictures_;
    std::map<std::size_t, std::string> shown_;  // the stored bytes' hash to the image made of them
};

}  // namespace tavora

#pragma once
// The image a sentence's picture is drawn by: a library picture's own, or one made of a photo's
// stored bytes.
#include <string>

namespace tavora {

class AppRoot;
struct OwnSentence;

// Empty when the photo cannot be drawn.
std::string sentenceImage(AppRoot& root, const OwnSentence& sentence);

}  // namespace tavora

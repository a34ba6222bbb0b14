#include "own/SentencePicture.h"

#include "app/AppRoot.h"
#include "own/OwnSentence.h"

namespace tavora {

std::string sentenceImage(AppRoot&, const OwnSentence& sentence) {
    return sentence.picture.libraryId;
}

}  // namespace tavora

// Help for a child who cannot read yet: a speaker that says the question's sentence again, and
// tiles that say their word when picked up, or when tapped once they lie on a slot.
#include <cctype>

#include "app/AppRoot.h"
#include "app/Widgets.h"
#include "exercise/QuestionScreen.h"
#include "exercise/SentenceClip.h"
#include "own/OwnVoice.h"
#include "platform/core/Runtime.h"

namespace tavora {

std::string wordSound(const std::string& word) {
    std::string letters;
    for (unsigned char c : word)
        if (std::isalpha(c)) letters += static_cast<char>(std::tolower(c));
    return "Word_" + letters;
}

void QuestionScreen::addSpeaker() {
    const Rect& spot = data_.speaker;
    if (spot.width <= 0) return;
    auto speaker = root_.runtime.assets().bitmap("btn_speaker", "speakerBtn");
    speaker->x = spot.x;
    speaker->y = spot.y;
    speaker->size = {double(spot.width), double(spot.height)};
    setClick(*addChild(speaker), [this] { hearAgain(); });
}

void QuestionScreen::hearAgain() {
    // Before the clip has spoken, the sentence is about to begin anyway; once the question has
    // ended the sentence must not run on into the next screen.
    if (ended_ || !sentence_ || sentence_->currentFrame() < kSentenceFrame) return;
    root_.stopChannel(root_.Snd);
    if (data_.ownSentence)
        sayOwnSentence(root_, data_.number);
    else
        root_.playOn(root_.Snd, data_.sentenceSound());
}

void QuestionScreen::sayWord(const tv::DisplayObject& tile) {
    const int position = positionOf(tile);
    if (position < 1 || position > static_cast<int>(data_.tiles.size())) return;
    root_.stopChannel(root_.WordSnd);
    if (data_.ownSentence)
        sayOwnWord(root_, data_.tiles[position - 1].word);
    else
        root_.playOn(root_.WordSnd, wordSound(data_.tiles[position - 1].word));
}

}  // namespace tavora

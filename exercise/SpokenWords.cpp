// Help for a child who cannot read yet: a speaker that says the question's sentence again, and
// tiles that say their word when picked up, or when tapped once they lie on a slot.
//
// One voice at a time: a tile's word waits while the sentence, a reward's jingle or the
// "uh-oh" sounds, and is said as soon as they end; only the last tile touched keeps its word
// waiting. The sentence is the task the child builds, so a touch never cuts it (the speaker
// says it again on purpose). When the question ends every word, said or waiting, goes, so that
// neither the jingle nor the "uh-oh" ever starts over one.
#include <cctype>
#include <utility>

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
    silenceWords();
    root_.stopChannel(root_.Snd);
    if (data_.ownSentence)
        sayOwnSentence(root_, data_.number);
    else
        root_.playOn(root_.Snd, data_.sentenceSound());
}

void QuestionScreen::sayWord(const tv::DisplayObject& tile) {
    const int position = positionOf(tile);
    if (position < 1 || position > static_cast<int>(data_.tiles.size())) return;
    // The word of the tile touched before goes, whether it was sounding or waiting.
    root_.stopChannel(root_.WordSnd);
    waitingWord_ = data_.tiles[position - 1].word;
    if (!anotherVoiceSounds()) {
        sayWaitingWord();
        return;
    }
    if (wordWait_) return;
    wordWait_ = root_.runtime.scheduler().everyFrame(weak_from_this(), [this] {
        if (!anotherVoiceSounds()) sayWaitingWord();
    });
}

bool QuestionScreen::anotherVoiceSounds() const {
    auto sounding = [](const tv::ChannelPtr& channel) { return channel && channel->playing(); };
    return sounding(root_.Snd) || sounding(root_.Sndnew) ||
           (sounding(root_.VelcroSnd) && root_.VelcroSnd->sound() == kWrongAnswerSound);
}

void QuestionScreen::sayWaitingWord() {
    if (wordWait_) root_.runtime.scheduler().cancel(std::exchange(wordWait_, 0));
    if (waitingWord_.empty()) return;
    const std::string word = std::exchange(waitingWord_, {});
    if (data_.ownSentence)
        sayOwnWord(root_, word);
    else
        root_.playOn(root_.WordSnd, wordSound(word));
}

void QuestionScreen::silenceWords() {
    waitingWord_.clear();
    if (wordWait_) root_.runtime.scheduler().cancel(std::exchange(wordWait_, 0));
    root_.stopChannel(root_.WordSnd);
}

}  // namespace tavora

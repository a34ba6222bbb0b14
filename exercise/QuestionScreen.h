#pragma once
// One question screen: a scene, the sentence clip, a row of slots and the word tiles. The child
// drags tiles onto slots; once every tile lies on a slot the sentence is judged. A right
// sentence plays the answer animation, which hands over to the next screen; a wrong one, or the
// clock running out, reveals the right sentence and moves on a few seconds later.
#include <memory>
#include <string>
#include <vector>

#include "exercise/InterchangeablePair.h"
#include "exercise/QuestionData.h"
#include "platform/core/AssetLibrary.h"
#include "platform/core/Clip.h"
#include "platform/core/Scheduler.h"

namespace tv {
class TextBox;
}

namespace tavora {

class AppRoot;
class AnswerAnimation;

class QuestionScreen : public tv::Clip {
  public:
    QuestionScreen(AppRoot& root, const QuestionData& data);

    int number() const { return data_.number; }
    const QuestionData& data() const { return data_; }

    // Counts of the question in play.
    int objNumber = 0;  // tiles in all
    int dropCount = 0;  // tiles placed on any slot
    int counter = 0;    // tiles placed on their own slot
    PairState pair;     // question 24's interchangeable pair

    // Set-up, on entering the screen.
    void setUp();
    // Pick-up and drop of a free tile.
    void dragObj(tv::DisplayObject& tile);
    void dropObj(tv::DisplayObject& tile);
    // The clock of the question.
    void SetTimer();
    void fl_CountDownTimerHandler(tv::Timer& timer);
    // The reveal and its end.
    void rightPosition();
    void onFinish();
    // The speaker: the sentence again, from its start, until the question has ended.
    void hearAgain();
    // A tile says its word, on a channel of its own, once no other voice sounds.
    void sayWord(const tv::DisplayObject& tile);

    // Keeps the data the screen reads alive as long as the screen (an own sentence's table).
    void keepAlive(std::shared_ptr<const void> data) { keptData_ = std::move(data); }

    tv::DisplayObject* tile(int position) const;
    tv::DisplayObject* slot(int position) const;
    bool isFree(const tv::DisplayObject& tile) const;

  private:
    void build();
    void addSpeaker();
    void attachHandlers(tv::DisplayObject& tile);
    void lock(tv::DisplayObject& tile);
    void check();
    int positionOf(const tv::DisplayObject& item) const;
    bool credits(int tilePosition, int slotPosition);
    void endQuestion();
    void reward();
    void endDragOfMine();
    int revealTarget(int tilePosition, const PairTargets& pairTargets) const;
    void glide(tv::DisplayObject& tile, const tv::DisplayObject& target);
    bool anotherVoiceSounds() const;
    void sayWaitingWord();
    void silenceWords();  // the word sounding and the one waiting

    AppRoot& root_;
    const QuestionData& data_;
    std::shared_ptr<const void> keptData_;
    std::vector<tv::DisplayObject*> tiles_;
    std::vector<tv::DisplayObject*> slots_;
    tv::Clip* sentence_ = nullptr;
    AnswerAnimation* animation_ = nullptr;
    tv::CallbackId tickHandler_ = 0;
    bool ended_ = false;       // judged, or out of time
    std::string waitingWord_;  // the word of the last tile touched while another voice sounds
    tv::CallbackId wordWait_ = 0;
};

// The wrong sentence's "uh-oh", on the tiles' effect channel.
inline constexpr const char* kWrongAnswerSound = "WrongANS_Audio";

// The library sound of a tile's word: "Word_" and its letters in lower case ("The" and "the"
// share "Word_the"; the full stop of the last word is not spoken).
std::string wordSound(const std::string& word);

// Registers "QUS1".."QUS30", the sentence clips "sentS1".."sentS30" and the clock face "CKL".
void registerQuestionScreens(AppRoot& root, tv::AssetLibrary& assets);

}  // namespace tavora

// Judging the sentence once every tile lies on a slot.
#include "app/AppRoot.h"
#include "exercise/AnswerAnimations.h"
#include "exercise/QuestionScreen.h"
#include "platform/core/TextBox.h"
#include "session/RoundOrder.h"
#include "session/ScoreLine.h"

namespace tavora {

void QuestionScreen::check() {
    if (dropCount != objNumber) return;
    endQuestion();
    if (counter == objNumber)
        reward();
    else {
        root_.missedThisRound.push_back(data_.number);
        root_.playOn(root_.VelcroSnd, kWrongAnswerSound);
        rightPosition();
    }
}

void QuestionScreen::endQuestion() {
    ended_ = true;
    root_.soundtrack();
    silenceWords();
    if (sentence_) sentence_->haltAt(1);
    if (auto& timer = root_.fl_CountDownTimerInstance) {
        timer->stop();
        timer->off(tickHandler_);
    }
}

// The point counts even without an animation, but then nothing here moves the root on.
void QuestionScreen::reward() {
    ++root_.countScore;
    writeScoreLine(root_);
    if (!animation_) return;
    bringToTop(animation_);
    // The last frame of the clip reads this label, so it is set before playback starts.
    animation_->framelabel = nextLabelOf(root_, data_.number);
    animation_->playFrom("Q1");
}

}  // namespace tavora

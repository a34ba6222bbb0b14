// How a question ends: the reveal's glides and wait after a wrong sentence or time-over, and
// the answer animation's reward and hand-over after a right one.
#include <gtest/gtest.h>

#include <map>

#include "exercise/AnswerAnimations.h"
#include "exercise/QuestionCatalogue.h"
#include "platform/core/Runtime.h"
#include "session/RoundOrder.h"
#include "tests/exercise/RoundHarness.h"

namespace tavora::testing {
namespace {

class RevealRewardTest : public ::testing::Test {
  protected:
    RoundHarness r;

    QuestionScreen& enter(int n) { return r.enter(n); }
};

TEST_F(RevealRewardTest, WrongSentenceSoundsAndGlidesOnTheEaseOutCurveThenMovesOnAfterFiveSeconds) {
    QuestionScreen& s = enter(3);
    r.place(1, 2);
    tv::DisplayObject& first = *s.tile(1);
    // Tile 1 already lies on slot 2 here, so the glide is measured from there and not from its
    // home.
    const double startX = first.x, endX = s.slot(1)->x;
    r.place(2, 1);
    r.place(3, 3);
    // Noted before the last drop, the one that completes the sentence, so the count below takes in
    // only sounds from the judging onwards.
    const tv::Millis judged = r.h.now();
    r.place(4, 4);
    EXPECT_EQ(r.soundsNamed("WrongANS_Audio", judged), 1);
    EXPECT_EQ(r.root().countScore, 0);
    r.h.advance(1000);  // half the glide: three quarters of the way
    // The curve is 1 - (1 - t)^2: at t = 0.5 that gives 1 - 0.25 = 0.75.
    EXPECT_NEAR(first.x, startX + (endX - startX) * 0.75, 1e-6);
    r.h.advance(1000);
    EXPECT_EQ(first.x, endX);
    EXPECT_EQ(s.tile(2)->x, s.slot(2)->x);
    // 1000 + 1000 + 2999 = 4999 ms since the judging, so the question must still be there; the
    // next millisecond completes the five seconds.
    r.h.advance(2999);
    EXPECT_EQ(r.label(), "qus3");
    r.h.advance(1);
    EXPECT_EQ(r.label(), "qus4");
}

TEST_F(RevealRewardTest, OfTwoTilesOnOneSlotTheOwnOneStaysAndTheOtherGlidesToItsSlot) {
    QuestionScreen& s = enter(1);
    r.place(1, 1);
    // Tile 2 lands on the taken slot and counts as placed, so the fourth drop below still ends the
    // question, with three of four right.
    r.place(2, 1);
    r.place(3, 3);
    r.place(4, 4);
    r.h.advance(2000);
    EXPECT_EQ(s.tile(1)->x, s.slot(1)->x);
    EXPECT_EQ(s.tile(2)->x, s.slot(2)->x);
    EXPECT_EQ(s.tile(2)->y, s.slot(2)->y);
}

TEST_F(RevealRewardTest, TimeOverMovesOnlyTheTilesNotYetPlaced) {
    QuestionScreen& s = enter(1);
    r.place(1, 1);
    r.place(2, 3);  // placed, wrong slot: it stays placed but glides to its own slot
    r.h.advance(60000);
    r.h.advance(2000);
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(s.tile(k)->x, s.slot(k)->x) << k;
        EXPECT_EQ(s.tile(k)->y, s.slot(k)->y) << k;
    }
    // Together with the 2000 ms of gliding this makes the five seconds from time-over to the next
    // question.
    r.h.advance(3000);
    EXPECT_EQ(r.label(), "qus2");
}

TEST_F(RevealRewardTest, RightSentenceScoresBeforeTheAnimationAndPlaysItOnTop) {
    QuestionScreen& s = enter(5);
    // Set after the question is entered, so the text can only read 5 if it is refreshed when the
    // point is given.
    r.root().countScore = 4;
    r.answerRight();
    EXPECT_EQ(r.root().countScore, 5);
    EXPECT_EQ(r.text("perCategaryScoreTxt"), "5 / 30");
    auto* animation = dynamic_cast<AnswerAnimation*>(s.getChildByName("Q5_Ani"));
    ASSERT_NE(animation, nullptr);
    // The last child is drawn on top, so the animation covers the tiles and the sentence.
    EXPECT_EQ(s.indexOf(animation), s.numChildren() - 1);
    EXPECT_EQ(animation->framelabel, "qus6");
    EXPECT_EQ(animation->currentFrame(), 2);
    EXPECT_TRUE(animation->visible);
    EXPECT_EQ(r.soundsNamed(answerAnimationSound(animation->kind())), 1);
    EXPECT_EQ(r.soundsNamed("WrongANS_Audio"), 0);
}

TEST_F(RevealRewardTest, EachKindHandsOverExactlyAtItsFrame) {
    const std::map<int, int> expected = {{1, 112}, {2, 95},  {3, 94},  {4, 95},  {5, 95},
                                         {6, 85},  {7, 75},  {8, 70},  {9, 80},  {10, 61},
                                         {11, 70}, {12, 84}, {13, 85}, {14, 76}, {15, 71}};
    for (auto [kind, frame] : expected) EXPECT_EQ(handOverFrame(kind), frame) << kind;
    std::map<int, int> handedOverAt;
    for (int n = 1; n <= kQuestionCount; ++n) {
        const int kind = questionData(n)->animationKind;
        // Several questions can share a kind; the first one found is played and the rest are
        // skipped.
        if (handedOverAt.count(kind)) continue;
        QuestionScreen& s = enter(n);
        // A weak pointer, so that watching the animation does not keep it alive once its screen is
        // gone.
        std::weak_ptr<tv::DisplayObject> animation =
            s.getChildByName("Q" + std::to_string(n) + "_Ani")->weak_from_this();
        int frameAtMove = 0;
        r.h.onEvent = [&](const tv::Event& e) {
            // Only the first Enter after the answer counts, and frameAtMove keeps the frame the
            // animation had reached by then. If the animation were already gone it would stay 0,
            // which matches no expected frame.
            if (e.kind != tv::Event::Kind::Enter || frameAtMove) return;
            if (auto a = std::dynamic_pointer_cast<tv::Clip>(animation.lock()))
                frameAtMove = a->currentFrame();
        };
        r.answerRight();
        ASSERT_TRUE(r.advanceUntilMoved());
        // The handler refers to locals of this turn of the loop, so it has to go before the turn
        // ends.
        r.h.onEvent = nullptr;
        EXPECT_EQ(r.label(), nextLabelOf(r.root(), n));
        handedOverAt[kind] = frameAtMove;
    }
    for (auto [kind, frame] : handedOverAt) EXPECT_EQ(frame, expected.at(kind)) << "kind " << kind;
}

TEST_F(RevealRewardTest, TheNextLabelIsTheOneSetWhenTheSentenceWasJudged) {
    enter(7);
    r.answerRight();
    // Changed after the judging and therefore too late: the animation already carries "qus8" as
    // its destination.
    r.root().nextQusLable[7] = "qus20";
    ASSERT_TRUE(r.advanceUntilMoved());
    EXPECT_EQ(r.label(), "qus8");
}

TEST_F(RevealRewardTest, TheLastQuestionLeadsToTheResultScreen) {
    enter(30);
    r.answerRight();
    ASSERT_TRUE(r.advanceUntilMoved());
    EXPECT_EQ(r.label(), "totalScore");
    // Leaves the result screen, so that the second ending, by way of the reveal, starts from a
    // question again.
    r.home();
    enter(30);
    r.answerWrong();
    ASSERT_TRUE(r.advanceUntilMoved());
    EXPECT_EQ(r.label(), "totalScore");
}

TEST_F(RevealRewardTest, TheRewardSoundRunsOnIntoTheNextScreen) {
    QuestionScreen& s = enter(1);
    const std::string sound = answerAnimationSound(questionData(1)->animationKind);
    (void)s;
    r.answerRight();
    ASSERT_TRUE(r.advanceUntilMoved());
    ASSERT_TRUE(r.root().Sndnew);
    EXPECT_EQ(r.root().Sndnew->sound(), sound);  // the hand-over leaves the reward channel alone
}

}  // namespace
}  // namespace tavora::testing

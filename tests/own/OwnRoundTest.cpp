// Rounds of the family's own sentences, played through the real game under the headless
// harness as a child would: the settings row offers "Ours" and "Both" once three sound ones are
// stored, a round of "Ours" has as many questions as there are and ends on the result screen
// with its score out of them, "Both" plays them among the game's own, a damaged one is left out,
// and "Try it" plays one and goes back.
#include <gtest/gtest.h>

#include <set>

#include "own/OwnRound.h"
#include "own/OwnStore.h"
#include "platform/core/Runtime.h"
#include "platform/core/TextBox.h"
#include "tests/exercise/RoundHarness.h"

namespace tavora::testing {
namespace {

const char* const kSentences[] = {"Max has a red ball!", "Grandma bakes a pie.",
                                  "Is the dog's hat blue?", "We go to the park."};

OwnSentence sentenceOf(const std::string& text, const std::string& picture) {
    OwnSentence s;
    s.text = text;
    s.picture.libraryId = picture;
    s.picture.subject = {200, 60, 200, 160};
    s.reward = 3;
    EXPECT_TRUE(layOutBoard(s)) << text;
    return s;
}

class OwnRound : public ::testing::Test {
  protected:
    RoundHarness game{};

    OwnStore store() {
        return OwnStore(game.root().runtime.services().stores->open(kOwnStoreName));
    }
    void addSentences(std::size_t count) {
        OwnStore own = store();
        for (std::size_t i = 0; i < count; ++i) {
            OwnSentence s = sentenceOf(kSentences[i], "scene" + std::to_string(i + 2));
            ASSERT_EQ(own.save(s), OwnStoreResult::Saved);
        }
    }
    bool shown(const std::string& name) { return game.h.visible(name).value_or(false); }
    // The settings panel as a grown-up uses it: open it, pick a choice, save.
    void choose(const std::string& choice) {
        ASSERT_TRUE(game.h.tap("SettingsBtn"));
        game.h.advance(300);
        ASSERT_TRUE(game.h.tap(choice));
        ASSERT_TRUE(game.h.tap("trainingRadioBtn2"));  // no tutorial, as the harness starts
        ASSERT_TRUE(game.h.tap("settingSaveBtn"));
        game.h.advance(300);
    }
    // The words on the tiles of the question on screen, in tile order.
    std::string tileWords() {
        std::string words;
        QuestionScreen* s = game.screen();
        for (int k = 1; s && s->tile(k); ++k) {
            auto* tile = dynamic_cast<tv::Container*>(s->tile(k));
            auto* word = tile ? tile->child<tv::TextBox>("word") : nullptr;
            words += (k > 1 ? " " : "") + (word ? word->text() : "?");
        }
        return words;
    }
};

TEST_F(OwnRound, TheSettingsOfferOursAndBothOnlyOnceThreeSoundOnesAreStored) {
    addSentences(2);
    game.home();
    ASSERT_TRUE(game.h.tap("SettingsBtn"));
    game.h.advance(300);
    EXPECT_TRUE(shown("sentencesTavoras"));
    EXPECT_FALSE(shown("sentencesOurs"));
    EXPECT_FALSE(shown("sentencesBoth"));
    EXPECT_TRUE(shown("sentencesHint"));
    ASSERT_TRUE(game.h.tap("settingSaveBtn"));

    addSentences(3);  // the first two again under new ids, and a third
    game.home();
    ASSERT_TRUE(game.h.tap("SettingsBtn"));
    game.h.advance(300);
    EXPECT_TRUE(shown("sentencesOurs"));
    EXPECT_TRUE(shown("sentencesBoth"));
    EXPECT_FALSE(shown("sentencesHint"));
}

TEST_F(OwnRound, ARoundOfOursPlaysEachOwnSentenceOnceToTheResult) {
    addSentences(4);
    game.home();
    choose("sentencesOurs");
    EXPECT_EQ(game.root().ScoreDetails->readText("sentenceSet"), "ours");
    game.home();
    game.play();
    EXPECT_EQ(game.root().perCategaryScore, 4);
    std::set<std::string> played;
    for (int asked = 0; asked < 4; ++asked) {
        ASSERT_TRUE(game.screen()) << "question " << asked + 1 << " on " << game.label();
        std::string words = tileWords();
        played.insert(words);
        EXPECT_EQ(game.text("perCategaryScoreTxt"), std::to_string(asked) + " / 4");
        game.h.advance(1200);
        game.answerRight();
        ASSERT_TRUE(game.advanceUntilMoved(20000)) << "after \"" << words << "\"";
    }
    EXPECT_EQ(game.label(), "totalScore");
    EXPECT_EQ(game.root().countScore, 4);
    EXPECT_EQ(played, (std::set<std::string>{"Max has a red ball!", "Grandma bakes a pie.",
                                             "Is the dog's hat blue?", "We go to the park."}));
}

TEST_F(OwnRound, ADamagedSentenceIsLeftOutOfTheRound) {
    addSentences(4);
    auto raw = game.root().runtime.services().stores->open(kOwnStoreName);
    raw->write("s.2", "not a sentence");
    game.home();
    choose("sentencesOurs");
    game.home();
    game.play();
    EXPECT_EQ(game.root().perCategaryScore, 3);
}

TEST_F(OwnRound, BothMixesThemIntoTheThirty) {
    addSentences(3);
    game.home();
    choose("sentencesBoth");
    game.home();
    game.play();
    EXPECT_EQ(game.root().perCategaryScore, 30);
    int own = 0;
    for (int n = 1; n <= 30; ++n) {
        const QuestionData* data = roundQuestion(game.root(), n);
        ASSERT_TRUE(data) << n;
        if (data->ownSentence) {
            ++own;
            const std::string sentence = game.enter(n).data().sentence;
            EXPECT_EQ(tileWords(), sentence) << n;
        }
    }
    EXPECT_EQ(own, 3);
}

TEST_F(OwnRound, WithTooFewLeftTheRoundIsTavorasWhateverWasChosen) {
    addSentences(3);
    game.home();
    choose("sentencesOurs");
    store().remove("1");
    game.home();
    game.play();
    EXPECT_EQ(game.root().perCategaryScore, 30);
    EXPECT_FALSE(game.screen()->data().ownSentence);
}

TEST_F(OwnRound, TryItPlaysOneQuestionAndGoesBack) {
    OwnSentence s = sentenceOf("Max has a red ball!", "scene2");
    int back = 0;
    playOne(game.root(), s, [&] { ++back; });
    game.h.advance(1200);
    ASSERT_TRUE(game.screen());
    EXPECT_EQ(tileWords(), "Max has a red ball!");
    game.answerWrong();  // revealed, then on
    ASSERT_TRUE(game.advanceUntilMoved(20000));
    EXPECT_EQ(game.label(), "playfrm");
    EXPECT_EQ(back, 1);
    EXPECT_FALSE(game.root().ownRound) << "the next round is the settings' again";
}

}  // namespace
}  // namespace tavora::testing

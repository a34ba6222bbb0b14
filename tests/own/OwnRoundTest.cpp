// Rounds of the family's own sentences, played through the real game under the headless
// harness as a child would: the settings row offers "Ours" and "Both" once three sound ones are
// stored, a round of "Ours" has as many questions as there are and ends on the result screen
// with its score out of them, "Both" plays them among the game's own, a damaged one is left out,
// and "Try it" plays one and goes back.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

#include "own/OwnRound.h"
#include "own/OwnStore.h"
#include "platform/core/Runtime.h"
#include "platform/core/TextBox.h"
#include "platform/headless/ScriptedVoice.h"
#include "platform/media/VorbisCodec.h"
#include "session/RoundHistory.h"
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
    EXPECT_FALSE(shown("tileWordsNote")) << "the speech engine says their words";

    // Without a speech engine the panel says the tiles of own sentences stay quiet.
    ASSERT_TRUE(game.h.tap("settingSaveBtn"));
    game.h.headless().speech().setAvailable(false);
    ASSERT_TRUE(game.h.tap("SettingsBtn"));
    game.h.advance(300);
    EXPECT_TRUE(shown("tileWordsNote"));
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

// A round of Ours is kept for the progress page by its sentences' texts and words, which the page
// lists beside the game's own; the line format keeps reading rounds without them.
TEST_F(OwnRound, TheProgressPageNamesAMissedOwnSentenceByItsText) {
    addSentences(3);
    game.root().ScoreDetails->write("progressFlag", true);
    game.home();
    choose("sentencesOurs");
    game.home();
    game.play();
    for (int asked = 0; asked < 3; ++asked) {
        game.h.advance(1200);
        if (game.screen()->data().sentence == "Grandma bakes a pie.")
            game.answerWrong();  // "bakes" on the first slot, "Grandma" on the second
        else
            game.answerRight();
        ASSERT_TRUE(game.advanceUntilMoved(20000));
    }
    ASSERT_EQ(game.label(), "totalScore");
    auto rounds = readRoundHistory(*game.root().ScoreDetails);
    ASSERT_EQ(rounds.size(), 1u);
    EXPECT_EQ(rounds[0].questions, 3);
    EXPECT_EQ(rounds[0].right, 2);
    EXPECT_TRUE(rounds[0].missed.empty()) << "no number of the game's stands for it";
    EXPECT_EQ(rounds[0].missedOwn, std::vector<std::string>{"Grandma bakes a pie."});
    ASSERT_FALSE(rounds[0].wrongOwnWords.empty());
    for (const std::string& word : rounds[0].wrongOwnWords)
        EXPECT_TRUE(word == "Grandma" || word == "bakes") << word;
    EXPECT_EQ(parseRoundLine(roundLine(rounds[0])), rounds[0]);
    RoundRecord tavoras{"2026-12-22T10:00:00", 29, 30, 700, {18}, {"Qus181"}};
    EXPECT_EQ(roundLine(tavoras).find(";;"), std::string::npos) << roundLine(tavoras);
    EXPECT_EQ(parseRoundLine(roundLine(tavoras)), tavoras);

    game.h.advance(8000);
    ASSERT_TRUE(game.h.tap("replayMc"));
    game.h.advance(500);
    ASSERT_TRUE(game.h.tap("SettingsBtn"));
    ASSERT_TRUE(game.h.tap("progressBtn"));
    const int sum = std::stoi(game.h.text("gateNumber1").value_or("0")) +
                    std::stoi(game.h.text("gateNumber2").value_or("0"));
    ASSERT_TRUE(game.h.type(std::to_string(sum)));
    ASSERT_TRUE(game.h.tap("gateOkBtn"));
    EXPECT_EQ(game.h.text("missedLine1"),
              "\u201CGrandma bakes a pie.\u201D  missed in 1 of 1 round");
    EXPECT_EQ(game.h.text("chartCaption"), "Right answers in the last round, out of 3");
}

// A photo is the question's picture while its screen shows it, and is let go with the screen.
TEST_F(OwnRound, APhotoIsThePictureWhileItsQuestionIsShown) {
    std::ifstream file(std::string(TAVORA_TEST_ASSET_DIR) + "/img/scene5.png", std::ios::binary);
    std::string png((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(png.empty());
    OwnSentence s;
    s.text = "A frog sits on a leaf.";
    s.picture.photo = png;
    s.picture.subject = {230, 140, 160, 140};
    ASSERT_TRUE(layOutBoard(s));
    ASSERT_EQ(store().save(s), OwnStoreResult::Saved);
    s.picture.photo.clear();  // as a round has it: read from the store for its screen

    playOne(game.root(), s, [] {});
    game.h.advance(100);
    auto* scene = game.screen() ? game.screen()->child<tv::Bitmap>("scene") : nullptr;
    ASSERT_TRUE(scene);
    const std::string image = scene->image;
    EXPECT_FALSE(image.empty());
    auto* graphics = game.root().runtime.services().graphics;
    EXPECT_GT(graphics->imageSize(image).w, 0) << "drawable while shown";
    EXPECT_EQ(scene->size.w, 620);
    EXPECT_EQ(scene->size.h, 300);

    game.answerRight();
    ASSERT_TRUE(game.advanceUntilMoved(20000));
    EXPECT_FALSE(game.screen());
    EXPECT_EQ(graphics->imageSize(image).w, 0) << "let go with its screen";
}

// The voice a sentence was given speaks it at the sentence's frame and again from the speaker;
// the tile-words aid speaks its word through the speech engine, and is quiet without one.
TEST_F(OwnRound, EachSentenceSpeaksWithItsOwnVoiceAndTilesSayTheirWordsByTheSpeechEngine) {
    auto take = tv::encodeVorbis(tv::voiceLikeSound(1500, 200, 0.3, 16000), 16000);
    ASSERT_TRUE(take);
    OwnSentence recorded = sentenceOf("Max has a red ball!", "scene2");
    recorded.voice = {VoiceKind::Recording, std::string(take->begin(), take->end())};
    OwnSentence spoken = sentenceOf("Grandma bakes a pie.", "scene3");
    OwnStore own = store();
    ASSERT_EQ(own.save(recorded), OwnStoreResult::Saved);
    ASSERT_EQ(own.save(spoken), OwnStoreResult::Saved);
    game.root().ScoreDetails->write("tileWordsFlag", true);
    game.root().ScoreDetails->write("speakerFlag", true);
    game.home();

    for (const bool speechThere : {true, false}) {
        game.h.headless().speech().setAvailable(speechThere);
        for (const OwnSentence* s : {&recorded, &spoken}) {
            playOne(game.root(), *s, [] {});
            const tv::Millis from = game.h.now();
            game.h.advance(1200);
            const std::string sentenceSound =
                s == &recorded ? "OwnVoice" + recorded.id : "speech: " + spoken.text;
            const int expected = s == &recorded || speechThere ? 1 : 0;
            EXPECT_EQ(game.soundsNamed(sentenceSound, from), expected) << sentenceSound;
            auto tapped = game.h.tap("speakerBtn");
            ASSERT_TRUE(tapped) << tapped.error;
            EXPECT_EQ(game.soundsNamed(sentenceSound, from), 2 * expected) << "said again";

            game.h.advance(5000);  // a word waits for the sentence to end
            game.place(1, 2);      // picked up and put down: the word is said
            const std::string word = s == &recorded ? "speech: Max" : "speech: Grandma";
            EXPECT_EQ(game.soundsNamed(word, from) > 0, speechThere) << word;
            game.answerRight();
            game.h.advance(20000);
        }
    }
}

// As with the game's own sentences, a word still said from the screen before stops when the
// sentence begins: one voice at a time.
TEST_F(OwnRound, AWordStillSaidStopsWhenTheSentenceBegins) {
    OwnSentence spoken = sentenceOf("Grandma bakes a pie.", "scene3");
    ASSERT_EQ(store().save(spoken), OwnStoreResult::Saved);
    game.home();
    game.h.headless().speech().setAvailable(true);
    playOne(game.root(), spoken, [] {});
    AppRoot& root = game.root();
    const tv::Millis from = game.h.now();
    root.WordSnd = root.runtime.services().speech->speakWord(std::string(400, 'o'));
    ASSERT_TRUE(root.WordSnd && root.WordSnd->playing());
    for (int ms = 0; ms < 3000 && game.soundsNamed("speech: " + spoken.text, from) == 0; ms += 10)
        game.h.advance(10);
    ASSERT_EQ(game.soundsNamed("speech: " + spoken.text, from), 1) << "the sentence began";
    EXPECT_FALSE(root.WordSnd && root.WordSnd->playing()) << "the word under the sentence";
}

}  // namespace
}  // namespace tavora::testing

// A class set held on a child's tablet plays as the family's own sentences do, through the real
// game under the headless harness: the settings row's choice bears the set's name, and a round
// of it asks each of its sentences once, to the result screen.
#include <gtest/gtest.h>

#include "classset/ClassSetShelf.h"
#include "own/OwnRound.h"
#include "platform/core/Runtime.h"
#include "platform/core/TextBox.h"
#include "tests/exercise/RoundHarness.h"

namespace tavora::testing {
namespace {

// Puts a three-sentence class set straight into the running game's store, picks it in the settings
// and plays it to the result screen. `setSentence` has the game's own layout place the tiles,
// slots and speaker, then copies those boxes into the set's form, so each board is one the game
// can show. The set is kept before the settings open, because the choice there takes its label
// from it.
classset::SetSentence setSentence(const std::string& text, const std::string& picture) {
    OwnSentence laid;
    laid.text = text;
    laid.picture.libraryId = picture;
    laid.picture.subject = {200, 60, 200, 160};
    EXPECT_TRUE(layOutBoard(laid)) << text;
    classset::SetSentence s;
    s.text = text;
    for (const TileData& t : laid.board.tiles) s.tiles.push_back({t.x, t.y, t.width, t.height});
    for (const SlotData& t : laid.board.slots) s.slots.push_back({t.x, t.y, t.width, t.height});
    s.subject = {laid.subjects[0].x, laid.subjects[0].y, laid.subjects[0].width,
                 laid.subjects[0].height};
    s.speaker = {laid.board.speaker.x, laid.board.speaker.y, laid.board.speaker.width,
                 laid.board.speaker.height};
    s.libraryPicture = picture;
    s.reward = 4;
    return s;
}

TEST(ClassSetRound, AHeldSetPlaysUnderItsNameToTheResult) {
    RoundHarness game{};
    JoinedSet joined;
    joined.set.code = "K7QF3M";
    joined.set.version = 1;
    joined.set.name = "Week 3 words";
    joined.set.sentences = {setSentence("The dog runs.", "scene2"),
                            setSentence("We can jump!", "scene3"),
                            setSentence("Is it hot?", "scene4")};
    joined.etag = "\"K7QF3M-1\"";
    bool kept = false;
    // Uses the game's own stores, so no download is needed. The callback has to run before
    // `keepThen` returns, as `kept` is checked at once.
    ClassSetShelf(game.root().runtime.services().stores->open(kClassSetStoreName))
        .keepThen(joined, [&](bool k) { kept = k; });
    ASSERT_TRUE(kept);

    game.home();
    ASSERT_TRUE(game.h.tap("SettingsBtn"));
    game.h.advance(300);
    ASSERT_TRUE(game.h.visible("sentencesOurs").value_or(false));
    EXPECT_EQ(game.h.text("sentencesOurs/label"), "Week 3 words");
    ASSERT_TRUE(game.h.tap("sentencesOurs"));
    ASSERT_TRUE(game.h.tap("trainingRadioBtn2"));
    ASSERT_TRUE(game.h.tap("settingSaveBtn"));
    game.h.advance(300);
    game.home();
    game.play();
    // The round is as long as the set, three sentences.
    EXPECT_EQ(game.root().perCategaryScore, 3);
    // Each pass must begin on a question and end by leaving it, so the third move is the one onto
    // the result.
    for (int asked = 0; asked < 3; ++asked) {
        ASSERT_TRUE(game.screen()) << "question " << asked + 1 << " on " << game.label();
        game.h.advance(1200);
        game.answerRight();
        ASSERT_TRUE(game.advanceUntilMoved(20000));
    }
    EXPECT_EQ(game.label(), "totalScore");
    EXPECT_EQ(game.root().countScore, 3);
}

}  // namespace
}  // namespace tavora::testing

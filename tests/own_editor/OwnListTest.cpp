// "Our sentences" behind the sum question: the list, its rows and asking before a delete.
#include <gtest/gtest.h>

#include "OwnScreens.h"
#include "own/OwnStore.h"
#include "session/PanelParts.h"

namespace tavora::testing {
namespace {

// Adds nothing to the base; it gives these tests a suite name of their own. Each starts on the
// settings panel with the list still closed.
class OwnList : public OwnScreens {};

TEST_F(OwnList, OnlyTheRightSumOpensTheList) {
    // False makes openList type the sum plus one.
    openList(false);
    EXPECT_FALSE(g.h.find("ownList"));
    EXPECT_EQ(g.h.text("popupmc/lblMsg"), "That sum is not right, so our sentences stay closed.");
    // The message has to be closed before the panel's button can be tapped again for the second
    // try.
    ASSERT_TRUE(ok(g.h.tap("popupmc/popup_close")));
    openList();
    ASSERT_TRUE(g.h.find("ownList"));
    EXPECT_EQ(g.h.text("ownEmpty"), "No sentences of your own yet. Tap Add to make the first one.");
    EXPECT_FALSE(g.h.find("ownChangeBtn"));  // nothing to act on yet
    ASSERT_TRUE(ok(g.h.tap("ownCloseBtn")));
    EXPECT_FALSE(g.h.find("ownList"));
    EXPECT_TRUE(g.shown("settingSaveBtn"));  // back on the settings panel
}

TEST_F(OwnList, DeletingAsksFirst) {
    // Sentences are put in the store before the list is opened, so its rows are built from them,
    // in the order they were kept.
    keep("We like cake.", "pic_cake");
    keep("A frog is green.", "pic_frog");
    openList();
    EXPECT_FALSE(g.h.find("ownDeleteBtn"));
    ASSERT_TRUE(ok(g.h.tap("ownRow2")));
    EXPECT_TRUE(g.h.find("ownRow2/chosen"));
    ASSERT_TRUE(ok(g.h.tap("ownDeleteBtn")));
    EXPECT_EQ(g.h.text("ownDeleteQuestion"),
              "Delete \u201CA frog is green.\u201D? It cannot be brought back.");
    EXPECT_FALSE(ok(g.h.tap("ownRow1")));  // the question keeps the list below it shut
    // Answering No keeps the row chosen: Delete is tapped again right after it without picking the
    // row anew.
    ASSERT_TRUE(ok(g.h.tap("ownDeleteNo")));
    EXPECT_EQ(stored().size(), 2u);
    ASSERT_TRUE(ok(g.h.tap("ownDeleteBtn")));
    ASSERT_TRUE(ok(g.h.tap("ownDeleteYes")));
    const auto left = stored();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].text, "We like cake.");
    EXPECT_FALSE(g.h.find("ownRow2"));
    EXPECT_FALSE(g.h.find("ownDeleteBtn"));  // nothing is chosen after a delete
}

TEST_F(OwnList, ADamagedSentenceSaysWhatIsMissingAndCannotBeTried) {
    // The photo is just a PNG signature with filler and the voice just an Ogg marker with filler;
    // that is enough for the store to accept them, which keepPhoto asserts.
    keepPhoto("We like cake.", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(500, 'p'),
              "OggS" + std::string(500, 'o'));
    // A photo whose stored bytes were spoiled since it was saved.
    tv::StorePtr raw = g.h.runtime().services().stores->open(kOwnStoreName);
    const std::string id = stored()[0].id;
    // Overwrites the photo's own entry and leaves the text and the recording alone, so exactly one
    // part is damaged. The commit comes before the list is opened, since the list reads the store.
    raw->write("s." + id + ".photo", "%%%");
    ASSERT_TRUE(raw->commit());
    openList();
    EXPECT_EQ(g.h.text("ownRow1/damage"), "This sentence's picture is missing");
    ASSERT_TRUE(ok(g.h.tap("ownRow1")));
    EXPECT_FALSE(g.shown("ownTryBtn"));
    EXPECT_TRUE(g.h.find("ownRow1/markRecorded"));
    // Changing it is how it is mended: its picture step asks for a picture again.
    ASSERT_TRUE(ok(g.h.tap("ownChangeBtn")));
    // The first Next leaves the text step as it stands; the second is refused on the picture step
    // because the photo can no longer be read.
    ASSERT_TRUE(ok(g.h.tap("ownNextBtn")));
    ASSERT_TRUE(ok(g.h.tap("ownNextBtn")));
    EXPECT_EQ(g.h.text("ownStepProblem"), "Choose a picture first.");
    // The sentence was saved with a photo, so the step has to be switched to the library before
    // the grid's cards can be tapped.
    ASSERT_TRUE(ok(g.h.tap("ownPicturesChoice")));
    showPictureCard("pic_cake");
    ASSERT_TRUE(ok(g.h.tap("ownPicture_pic_cake")));
    ASSERT_TRUE(ok(g.h.tap("ownNextBtn")));
    ASSERT_TRUE(ok(g.h.tap("ownNextBtn")));  // the recording was not harmed
    ASSERT_TRUE(ok(g.h.tap("ownSaveBtn")));
    // Still one sentence: saving a change replaces the stored one and does not add a second.
    ASSERT_EQ(stored().size(), 1u);
    EXPECT_TRUE(stored()[0].playable());
    EXPECT_TRUE(g.h.find("ownRow1/voice"));  // no line of what is missing any more
}

// Seven sentences at five rows a page make two pages. Row names count on across pages, so the
// seventh sentence is ownRow7 on page 2 and not ownRow2. The page button that would lead nowhere
// is absent at either end.
TEST_F(OwnList, ManySentencesTurnIntoPages) {
    const char* texts[] = {"A cat naps.",   "A dog runs.", "A frog hops.", "A bird sings.",
                           "A fish swims.", "A bee hums.", "A duck swims."};
    for (const char* t : texts) keep(t);
    openList();
    EXPECT_EQ(g.h.text("ownPage"), "Page 1 of 2");
    EXPECT_TRUE(g.h.find("ownRow5"));
    EXPECT_FALSE(g.h.find("ownRow6"));
    EXPECT_FALSE(g.h.find("ownPageBack"));
    ASSERT_TRUE(ok(g.h.tap("ownPageOn")));
    EXPECT_EQ(g.h.text("ownRow7/text"), "A duck swims.");
    EXPECT_FALSE(g.h.find("ownPageOn"));
    ASSERT_TRUE(ok(g.h.tap("ownPageBack")));
    EXPECT_TRUE(g.h.find("ownRow1"));
}

TEST_F(OwnList, TryItPlaysTheQuestionAsTheChildSeesItAndComesBackToTheList) {
    keep("A frog is green.", "pic_frog");
    openList();
    ASSERT_TRUE(ok(g.h.tap("ownRow1")));
    // Cleared so that the first label entered below belongs to the trial round and not to the way
    // there.
    g.h.clearEvents();
    ASSERT_TRUE(ok(g.h.tap("ownTryBtn")));
    g.h.advance(500);
    EXPECT_FALSE(g.shown("ownList"));
    EXPECT_EQ(g.enteredLabels().front(), "qus1");
    // The sentence has four words, so there are four tiles: Qus11 goes to Ans11, up to Qus14 on
    // Ans14.
    for (int k = 1; k <= 4; ++k)
        ASSERT_TRUE(ok(g.h.drag("Qus1" + std::to_string(k), "Ans1" + std::to_string(k))));
    EXPECT_EQ(g.h.field("countScore"), "1");  // built right
    // Long enough for the finished round to play out and return to the list without a tap.
    g.h.advance(8000);
    ASSERT_TRUE(g.h.find("ownList"));
    EXPECT_TRUE(g.shown("ownList"));
    EXPECT_EQ(g.h.text("ownRow1/text"), "A frog is green.");
    ASSERT_TRUE(ok(g.h.tap("ownCloseBtn")));
    EXPECT_TRUE(g.shown("settingSaveBtn"));
}

// Three is the least number that offers the choice. The buttons are checked after the list closes,
// and deleting one of three leaves two, which takes the offer away again.
TEST_F(OwnList, ThreeSentencesOfOurOwnOfferThemInTheSettingsOnceTheListCloses) {
    EXPECT_FALSE(g.shown("sentencesOurs"));
    openList();
    for (const char* text : {"A cat naps.", "A dog runs.", "A frog hops."}) {
        ASSERT_TRUE(ok(g.h.tap("ownAddBtn")));
        // fillEditor stops on the last step, so the save is a tap of its own.
        fillEditor(text, "pic_frog");
        ASSERT_TRUE(ok(g.h.tap("ownSaveBtn")));
    }
    ASSERT_TRUE(ok(g.h.tap("ownCloseBtn")));
    EXPECT_TRUE(g.shown("sentencesOurs"));
    EXPECT_TRUE(g.shown("sentencesBoth"));
    // And away again when a delete leaves fewer than three.
    openList();
    ASSERT_TRUE(ok(g.h.tap("ownRow1")));
    ASSERT_TRUE(ok(g.h.tap("ownDeleteBtn")));
    ASSERT_TRUE(ok(g.h.tap("ownDeleteYes")));
    ASSERT_TRUE(ok(g.h.tap("ownCloseBtn")));
    EXPECT_FALSE(g.shown("sentencesOurs"));
}

}  // namespace
}  // namespace tavora::testing

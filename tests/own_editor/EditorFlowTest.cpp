// Adding a sentence step by step: what each step asks for, and nothing saved before Save.
#include <gtest/gtest.h>

#include "OwnScreens.h"
#include "own/PictureLibrary.h"
#include "own/SentenceRules.h"
#include "platform/core/TextBox.h"
#include "session/PanelParts.h"
#include "tests/platform/store/FileSizeLimit.h"

namespace tavora::testing {
namespace {

// Drives the sentence editor by the names of its objects and checks both what the screen says and
// what stored() returns. SetUp leaves the editor open at its first step, the sentence; Next leads
// on through picture, voice and reward, and Save stands at the end. Tests about a single step walk
// there by hand, while the others use fillEditor, which ends at the reward step.
class EditorFlow : public OwnScreens {
  protected:
    // The base class is set up first, since openList() and the tap need its running game. If the
    // tap fails, the ASSERT here keeps the test body from running.
    void SetUp() override {
        OwnScreens::SetUp();
        openList();
        ASSERT_TRUE(ok(g.h.tap("ownAddBtn")));
    }
    // A missing line reads as "?", which equals no step's text, so the comparison fails with a
    // clear message.
    std::string stepLine() { return g.h.text("ownStepLine").value_or("?"); }
};

TEST_F(EditorFlow, EachStepSaysWhatItNeedsBeforeTheNext) {
    ASSERT_TRUE(ok(g.h.type("The frog can hop.")));
    ASSERT_TRUE(ok(g.h.tap("ownNextBtn")));
    EXPECT_EQ(stepLine(), "Step 2 of 4: the picture");
    EXPECT_FALSE(g.h.find("ownBackBtn") == nullptr);
    // No picture is chosen yet, so Next must stay on step 2 and say why.
    ASSERT_TRUE(ok(g.h.tap("ownNextBtn")));
    EXPECT_EQ(stepLine(), "Step 2 of 4: the picture");
    EXPECT_EQ(g.h.text("ownStepProblem"), "Choose a picture first.");
    showPictureCard("pic_frog");
    ASSERT_TRUE(ok(g.h.tap("ownPicture_pic_frog")));
    EXPECT_EQ(g.h.text("ownStepProblem"), "");  // a choice clears the message
    EXPECT_TRUE(g.h.find("ownPictureChosen"));
    ASSERT_TRUE(ok(g.h.tap("ownNextBtn")));
    EXPECT_EQ(stepLine(), "Step 3 of 4: the voice");
    // Going back keeps what was chosen and typed.
    ASSERT_TRUE(ok(g.h.tap("ownBackBtn")));
    EXPECT_TRUE(g.h.find("ownPictureChosen"));
    ASSERT_TRUE(ok(g.h.tap("ownBackBtn")));
    EXPECT_EQ(g.h.text("ownSentenceTxt"), "The frog can hop.");
    // Three steps were visited and a picture was chosen, yet without Save nothing is stored.
    EXPECT_TRUE(stored().empty());
}

TEST_F(EditorFlow, ClosingTheEditorKeepsNothing) {
    // Filled up to the last step, so that closing throws away a sentence that was ready to save.
    fillEditor("The frog can hop.", "pic_frog");
    ASSERT_TRUE(ok(g.h.tap("ownReward5")));
    ASSERT_TRUE(ok(g.h.tap("ownEditorCloseBtn")));
    EXPECT_FALSE(g.h.find("ownEditor"));
    EXPECT_TRUE(g.h.find("ownList"));
    EXPECT_TRUE(stored().empty());
    EXPECT_FALSE(g.h.type("x"));  // the sentence field has gone with its focus
}

TEST_F(EditorFlow, SavesASentenceWithALibraryPictureAndTheSpeechEngineWhole) {
    fillEditor("Max sees the big dog!", "pic_dog");
    EXPECT_EQ(stepLine(), "Step 4 of 4: the reward");
    EXPECT_TRUE(isTicked(g.h.find("ownReward0")));  // a surprise unless one is picked
    ASSERT_TRUE(ok(g.h.tap("ownReward12")));
    EXPECT_FALSE(isTicked(g.h.find("ownReward0")));
    ASSERT_TRUE(ok(g.h.tap("ownSaveBtn")));
    EXPECT_FALSE(g.h.find("ownEditor"));

    const auto all = stored();
    // Stops the test on an empty list, since all[0] is read next and s refers into it.
    ASSERT_EQ(all.size(), 1u);
    const OwnSentence& s = all[0];
    EXPECT_EQ(s.text, "Max sees the big dog!");
    EXPECT_EQ(s.picture.libraryId, "pic_dog");
    // The test never sets a subject box: it comes with the chosen library picture.
    EXPECT_EQ(s.picture.subject.x, libraryPicture("pic_dog")->subject.x);
    EXPECT_EQ(s.picture.subject.width, libraryPicture("pic_dog")->subject.width);
    EXPECT_EQ(s.voice.kind, VoiceKind::SpeechEngine);
    EXPECT_EQ(s.reward, 12);
    // Max, sees, the, big, dog! make five tiles; the end mark stays on the last word and gets no
    // tile.
    EXPECT_EQ(s.board.tiles.size(), 5u);
    EXPECT_TRUE(s.playable());
    // The list shows it at once, with its picture and the speech engine's mark.
    EXPECT_EQ(g.h.text("ownRow1/text"), "Max sees the big dog!");
    EXPECT_TRUE(g.h.find("ownRow1/markSpeech"));
    EXPECT_EQ(g.item<tv::Container>("ownRow1/thumb")->child<tv::Bitmap>("picture")->image,
              "pic_dog");
}

TEST_F(EditorFlow, ARuleThatFailsIsShownAtTheFieldAndNothingIsSaved) {
    // In turn: no capital, one word where two are the least, no end mark, a digit, and a word of
    // 17 letters where 14 are allowed.
    const char* typed[] = {"the dog runs.", "Dog.", "The dog runs", "The d0g runs.",
                           "Grandmotherliness is nice."};
    for (const char* text : typed) {
        SCOPED_TRACE(text);
        // Typing adds to what the field holds, so the sentence before must be cleared first.
        ASSERT_TRUE(ok(g.h.clear("ownSentenceTxt")));
        ASSERT_TRUE(ok(g.h.type(text)));
        ASSERT_TRUE(ok(g.h.tap("ownNextBtn")));
        EXPECT_EQ(stepLine(), "Step 1 of 4: the sentence");
        // The expected message is asked of the rules themselves, so this checks that the editor
        // shows it, not how it is worded.
        const auto rule = sentenceProblem(text);
        ASSERT_TRUE(rule);
        EXPECT_EQ(g.h.text("ownRuleMessage"), *rule);
    }
    EXPECT_EQ(g.h.text("ownRuleMessage"), "A word can have at most 14 letters.");
    // Once shown, the message follows the typing and goes when every rule holds.
    ASSERT_TRUE(ok(g.h.clear("ownSentenceTxt")));
    ASSERT_TRUE(ok(g.h.type("The dog")));
    EXPECT_EQ(g.h.text("ownRuleMessage"), *sentenceProblem("The dog"));
    // Completes the field to "The dog runs." and the message goes without another tap on Next.
    ASSERT_TRUE(ok(g.h.type(" runs.")));
    EXPECT_EQ(g.h.text("ownRuleMessage"), "");
    ASSERT_TRUE(ok(g.h.tap("ownEditorCloseBtn")));
    EXPECT_TRUE(stored().empty());
}

TEST_F(EditorFlow, AFullDeviceSaysSoAndKeepsNothingUntilThereIsRoom) {
    fillEditor("We like cake.", "pic_cake");
    {
        // The limit ends with this block, so the second Save below has room again.
        FileSizeLimit full(1);  // nothing may be written: a full device
        ASSERT_TRUE(ok(g.h.tap("ownSaveBtn")));
    }
    EXPECT_EQ(g.h.text("ownEditor/popupmc/lblMsg"), "There is no room left on this device.");
    EXPECT_TRUE(stored().empty());
    // The message is closed first, then Save is tapped again with nothing typed or chosen anew.
    ASSERT_TRUE(ok(g.h.tap("ownEditor/popupmc/popup_close")));
    // Everything chosen is still there for another try.
    ASSERT_TRUE(ok(g.h.tap("ownSaveBtn")));
    ASSERT_EQ(stored().size(), 1u);
    EXPECT_EQ(stored()[0].text, "We like cake.");
}

TEST_F(EditorFlow, ChangingASentenceReplacesItInPlace) {
    fillEditor("We like cake.", "pic_cake");
    ASSERT_TRUE(ok(g.h.tap("ownSaveBtn")));
    // A second sentence, so that the end of the test can tell replacing in place from removing and
    // adding at the end.
    keep("A frog is green.", "pic_frog");
    ASSERT_TRUE(ok(g.h.tap("ownCloseBtn")));
    openList();  // read afresh from the device
    ASSERT_TRUE(ok(g.h.tap("ownRow1")));
    ASSERT_TRUE(ok(g.h.tap("ownChangeBtn")));
    EXPECT_EQ(g.h.text("ownEditor/title"), "Change the sentence");
    EXPECT_EQ(g.h.text("ownSentenceTxt"), "We like cake.");
    ASSERT_TRUE(ok(g.h.clear("ownSentenceTxt")));
    ASSERT_TRUE(ok(g.h.type("We like big cakes!")));
    // Three taps lead from step 1 to step 4; picture and voice let Next through because they hold
    // the saved choices.
    for (int step = 0; step < 3; ++step) ASSERT_TRUE(ok(g.h.tap("ownNextBtn")));
    ASSERT_TRUE(ok(g.h.tap("ownSaveBtn")));
    const auto all = stored();
    // Still two: the changed sentence kept its place at the front and no copy was added.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].text, "We like big cakes!");
    EXPECT_EQ(all[0].picture.libraryId, "pic_cake");  // what was not changed stays
    EXPECT_EQ(all[1].text, "A frog is green.");
    EXPECT_EQ(g.h.text("ownRow1/text"), "We like big cakes!");
}

}  // namespace
}  // namespace tavora::testing

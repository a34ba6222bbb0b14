// Adding a sentence step by step: what each step asks for, and nothing saved before Save.
#include <gtest/gtest.h>

#include "OwnScreens.h"

namespace tavora::testing {
namespace {

class EditorFlow : public OwnScreens {
  protected:
    void SetUp() override {
        OwnScreens::SetUp();
        openList();
        ASSERT_TRUE(ok(g.h.tap("ownAddBtn")));
    }
    std::string stepLine() { return g.h.text("ownStepLine").value_or("?"); }
};

TEST_F(EditorFlow, EachStepSaysWhatItNeedsBeforeTheNext) {
    ASSERT_TRUE(ok(g.h.type("The frog can hop.")));
    ASSERT_TRUE(ok(g.h.tap("ownNextBtn")));
    EXPECT_EQ(stepLine(), "Step 2 of 4: the picture");
    EXPECT_FALSE(g.h.find("ownBackBtn") == nullptr);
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
    EXPECT_TRUE(stored().empty());
}

TEST_F(EditorFlow, ClosingTheEditorKeepsNothing) {
    fillEditor("The frog can hop.", "pic_frog");
    ASSERT_TRUE(ok(g.h.tap("ownReward5")));
    ASSERT_TRUE(ok(g.h.tap("ownEditorCloseBtn")));
    EXPECT_FALSE(g.h.find("ownEditor"));
    EXPECT_TRUE(g.h.find("ownList"));
    EXPECT_TRUE(stored().empty());
    EXPECT_FALSE(g.h.type("x"));  // the sentence field has gone with its focus
}

}  // namespace
}  // namespace tavora::testing

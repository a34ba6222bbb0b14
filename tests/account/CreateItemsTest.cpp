// The screen builder: text boxes by their argument order, library clips scaled height first.
#include "AccountFixture.h"
#include "account/CreateItems.h"

namespace tavora::testing {
namespace {

// Calls the app's own CreateItems on a scratch container and reads back the children it adds.
// SetUp starts the app first, because the builder belongs to the root, and a failed assertion
// there keeps the test bodies from running. The text box tests cover the argument order and the
// defaults, the clip tests the scaling, the stacking and an unknown class name.
class CreateItemsTest : public AccountTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(h.start());
        ASSERT_TRUE(root().ObjCreateItems) << "made at start-up";
        parent = std::make_shared<tv::Container>("parent");
        root().addChild(parent);
        // With a child already present, the checks on children().back() can tell adding on top
        // from adding underneath.
        parent->addChild(std::make_shared<tv::RectShape>("below", tv::Size{10, 10}, tv::Color{}));
    }
    CreateItems& items() { return *root().ObjCreateItems; }
    std::shared_ptr<tv::Container> parent;
};

TEST_F(CreateItemsTest, ATextBoxTakesItsArgumentsInOrder) {
    // The position, size and colour values all differ, so two swapped arguments would fail an
    // expectation below.
    items().CreateTextBox("UserId", "hello", "input", 10, 20, 300, 44, false, 0x112233, 0xFFFFFF,
                          *parent, textFormat("Arial", 22));
    auto* box = parent->child<tv::TextBox>("UserId");
    ASSERT_TRUE(box);
    EXPECT_EQ(parent->children().back().get(), box) << "added above what the parent holds";
    EXPECT_EQ(box->text(), "hello");
    EXPECT_TRUE(box->editable);
    EXPECT_EQ(box->x, 10);
    EXPECT_EQ(box->y, 20);
    EXPECT_EQ(box->size.w, 300);
    EXPECT_EQ(box->size.h, 44);
    EXPECT_TRUE(box->border);
    EXPECT_TRUE(box->wordWrap);
    EXPECT_EQ(box->format.color, tv::Color::rgb(0x112233));
    EXPECT_EQ(box->background, tv::Color::rgb(0xFFFFFF));
    EXPECT_EQ(box->format.font, "Arial");
    EXPECT_EQ(box->format.size, 22);
    // The font of the format passed in can also be read from the builder itself afterwards.
    EXPECT_EQ(items().loaderformat.font, "Arial");
}

TEST_F(CreateItemsTest, DefaultsWithoutHeightBackgroundBorderKindOrFormat) {
    // Zero stands for "not given" in two places: a height of 0 becomes kDefaultTextBoxHeight, and
    // a background of 0 means none, so 0 cannot ask for a black one. The empty kind gives a box
    // that cannot be edited.
    items().CreateTextBox("label", "Username", "", 0, 0, 200, 0, true, 0x000000, 0, *parent);
    auto* box = parent->child<tv::TextBox>("label");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->size.h, CreateItems::kDefaultTextBoxHeight);
    EXPECT_FALSE(box->background);
    EXPECT_FALSE(box->border);
    EXPECT_FALSE(box->editable);
    EXPECT_EQ(box->format.font, "Verdana");
    EXPECT_EQ(box->format.size, 25);
    EXPECT_FALSE(box->format.bold);
    EXPECT_FALSE(box->format.italic);
}

TEST_F(CreateItemsTest, AClipOfHeight768AndWidth1024CoversTheStageOnTop) {
    items().loadLibraryClip("popup_mc", "popupmc", 0, 0, *parent, 768, 1024);
    auto* popup = parent->getChildByName("popupmc");
    ASSERT_TRUE(popup);
    EXPECT_EQ(parent->children().back().get(), popup);
    // Bounds taken in the parent's space include the clip's scale, so this measures the size on
    // the stage and not the artwork's own.
    tv::Rect bounds = popup->boundsIn(parent.get());
    EXPECT_DOUBLE_EQ(bounds.w, 1024);
    EXPECT_DOUBLE_EQ(bounds.h, 768);
}

TEST_F(CreateItemsTest, HeightComesBeforeWidth) {
    // The size arguments are 40 high, then 400 wide; being unequal, they would show a swap.
    items().loadLibraryClip("mc_Submit", "wide", 5, 6, *parent, 40, 400);
    auto* clip = parent->getChildByName("wide");
    ASSERT_TRUE(clip);
    tv::Rect bounds = clip->boundsIn(parent.get());
    EXPECT_DOUBLE_EQ(bounds.h, 40);
    EXPECT_DOUBLE_EQ(bounds.w, 400);
    EXPECT_EQ(clip->x, 5);
    EXPECT_EQ(clip->y, 6);
}

TEST_F(CreateItemsTest, AnUnknownClassAddsNothing) {
    // The count already includes the shape from SetUp, so the test compares before and after
    // instead of expecting zero.
    std::size_t before = parent->numChildren();
    items().loadLibraryClip("no_such_clip", "x", 0, 0, *parent, 10, 10);
    EXPECT_EQ(parent->numChildren(), before);
}

}  // namespace
}  // namespace tavora::testing

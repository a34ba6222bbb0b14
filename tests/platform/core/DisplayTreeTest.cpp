// The display tree: transforms and bounds, child order and lookup, masks, overlap.
#include "CoreFixtures.h"

namespace {

using tvtest::container;
using tvtest::expectRect;
using tvtest::rect;

// Checks how display objects map, order, find, mask and compare one another, on trees built by
// hand without a runtime. Two tables, of BoundsCase and OverlapCase, drive parameterised tests;
// the other tests each build a small tree and check it step by step. Expected rectangles are
// upright boxes worked out by hand and compared through expectRect to within 1e-9. StarBar holds a
// stage, a masked bar and a bitmap for its three tests, and gtest builds it anew for each, so a
// mask scale set in one cannot reach the next.
struct BoundsCase {
    const char* what;
    double x, y, scaleX, scaleY, rotation;
    tv::Rect inParent;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of BoundsCase;
// without it a failure would print the struct as raw bytes.
void PrintTo(const BoundsCase& c, std::ostream* os) { *os << '"' << c.what << '"'; }

class BoundsInParent : public ::testing::TestWithParam<BoundsCase> {};

// The expected box is the upright hull of the turned corners. For the quarter turn, 100 x 50
// becomes x -50 to 0 and y 0 to 100; adding the position (10, 20) gives {-40, 20, 50, 100}.
TEST_P(BoundsInParent, MapsTheContentBoxThroughPositionScaleAndRotation) {
    const BoundsCase& c = GetParam();
    // The parent's own offset must not show in the results, which are in the parent's coordinates.
    auto parent = container("parent", 300, 200);
    auto r = rect("r", c.x, c.y, 100, 50);
    r->scaleX = c.scaleX, r->scaleY = c.scaleY, r->rotation = c.rotation;
    parent->addChild(r);
    expectRect(r->boundsIn(parent.get()), c.inParent);
    // Width and height measure the box in the parent, not the content: the quarter turn reports 50
    // x 100.
    EXPECT_NEAR(r->width(), c.inParent.w, 1e-9);
    EXPECT_NEAR(r->height(), c.inParent.h, 1e-9);
    // In its own coordinates an object ignores its position, scale and rotation.
    expectRect(r->boundsIn(r.get()), {0, 0, 100, 50});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoundsInParent,
    ::testing::Values(BoundsCase{"plain", 10, 20, 1, 1, 0, {10, 20, 100, 50}},
                      BoundsCase{"scaled", 10, 20, 2, 0.5, 0, {10, 20, 200, 25}},
                      BoundsCase{"quarter turn", 10, 20, 1, 1, 90, {-40, 20, 50, 100}},
                      BoundsCase{"half turn", 0, 0, 1, 1, 180, {-100, -50, 100, 50}},
                      BoundsCase{"mirrored", 0, 0, -1, 1, 0, {-100, 0, 100, 50}}));

TEST(DisplayTree, BoundsInAnyObjectsCoordinates) {
    auto stage = std::make_shared<tv::Stage>();
    auto screen = container("screen", 100, 50);
    // Everything below the screen doubles on the stage, so mixing up the order of scale and offset
    // would give other numbers.
    screen->scaleX = screen->scaleY = 2;
    auto panel = container("panel", 10, 10);
    auto box = rect("box", 5, 5, 20, 10);
    auto other = container("other", 400, 300);
    stage->addChild(screen);
    screen->addChild(panel);
    panel->addChild(box);
    stage->addChild(other);

    // Stage x is 100 + 2 * (10 + 5) = 130, y is 50 + 2 * 15 = 80, and the size doubles. Null means
    // stage coordinates, the same as naming this untransformed stage.
    expectRect(box->boundsIn(nullptr), {130, 80, 40, 20});
    expectRect(box->boundsIn(stage.get()), {130, 80, 40, 20});
    expectRect(box->boundsIn(screen.get()), {15, 15, 20, 10});
    // The two objects share only the stage, so the box goes up to it and down into the other
    // branch: 130 - 400 = -270 and 80 - 300 = -220.
    expectRect(box->boundsIn(other.get()), {-270, -220, 40, 20});
    // A container has no box of its own: the panel at 10 starts at 15, where its child does.
    expectRect(panel->boundsIn(screen.get()), {15, 15, 20, 10});
    EXPECT_NEAR(box->localToStage({0, 0}).x, 130, 1e-9);
    // The inverse path: (170 - 130) / 2 = 20.
    EXPECT_NEAR(box->stageToLocal({170, 100}).x, 20, 1e-9);
}

TEST(DisplayTree, BoundsInATreeOffTheStageCountTheRootsTransform) {
    // A screen built before it is added: its root may already be placed and scaled.
    auto root = container("root", 100, 40);
    root->scaleX = 2;
    auto box = rect("box", 10, 0, 20, 10);
    root->addChild(box);
    expectRect(box->boundsIn(root.get()), {10, 0, 20, 10});
    expectRect(root->boundsIn(root.get()), {10, 0, 20, 10});
    // The parent here is the root itself, so the root's scale does not count and the width stays
    // 20.
    EXPECT_NEAR(box->width(), 20, 1e-9);
    // With no parent above it the root still applies its own scale: 20 * 2 = 40. The gap of 10
    // before the box is not part of the width.
    EXPECT_NEAR(root->width(), 40, 1e-9);
}

TEST(DisplayTree, ContainerBoundsUniteTheChildren) {
    auto c = container("c", 50, 50);
    // With no children there is nothing to unite, so the box is empty.
    EXPECT_TRUE(c->boundsIn(c.get()).empty());
    c->addChild(rect("a", 0, 0, 10, 10));
    c->addChild(rect("b", 30, 20, 10, 10));
    // The union also covers the gap between the two children: x runs from 0 to 30 + 10.
    expectRect(c->boundsIn(c.get()), {0, 0, 40, 30});
    EXPECT_NEAR(c->width(), 40, 1e-9);
}

TEST(DisplayTree, ChildrenKeepTheirOrderAndAreFoundByNameAndPath) {
    auto root = container("root");
    auto login = container("mcLogin");
    auto password = rect("Password", 0, 0, 10, 10);
    login->addChild(rect("User", 0, 0, 10, 10));
    login->addChild(password);
    root->addChild(rect("back", 0, 0, 1, 1));
    root->addChild(login);

    EXPECT_EQ(root->numChildren(), 2u);
    EXPECT_EQ(root->children().back().get(), login.get());
    EXPECT_EQ(root->getChildByName("mcLogin"), login.get());
    EXPECT_EQ(root->child<tv::Container>("mcLogin"), login.get());
    // The name matches but the object is a RectShape, so the typed lookup gives null instead of a
    // wrongly cast pointer.
    EXPECT_EQ(root->child<tv::Container>("back"), nullptr);
    EXPECT_EQ(root->find("mcLogin/Password"), password.get());
    EXPECT_EQ(root->find("mcLogin"), login.get());
    EXPECT_EQ(root->find("mcLogin/Nothing"), nullptr);
    EXPECT_EQ(root->find("back/Password"), nullptr);  // through an object that holds nothing
    EXPECT_EQ(root->find("nothing/Password"), nullptr);
    EXPECT_TRUE(root->contains(password.get()));
    // Containment looks down the tree only; an ancestor is not contained in its descendant.
    EXPECT_FALSE(login->contains(root.get()));
}

TEST(DisplayTree, AddRemoveAndBringToTop) {
    auto root = container("root");
    auto a = rect("a", 0, 0, 1, 1), b = rect("b", 0, 0, 1, 1), c = rect("c", 0, 0, 1, 1);
    root->addChild(a);
    root->addChild(b);
    // Inserting at 0 shifts the others up: the order is now c, a, b.
    root->addChildAt(c, 0);
    EXPECT_EQ(root->indexOf(c.get()), 0u);
    EXPECT_EQ(root->indexOf(b.get()), 2u);

    // Moving c to the end closes the gap it leaves: a, b, c.
    root->bringToTop(c.get());
    EXPECT_EQ(root->indexOf(c.get()), 2u);
    root->addChild(a);  // adding a child again moves it on top
    EXPECT_EQ(root->indexOf(a.get()), 2u);
    EXPECT_EQ(root->numChildren(), 3u);

    // Removal hands the owning pointer back; a second removal finds nothing and gives null.
    EXPECT_EQ(root->removeChild(b.get()), b);
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_EQ(root->removeChild(b.get()), nullptr);
    // For an object that is not a child, indexOf returns the child count, one past the last valid
    // index, so callers must compare before using it.
    EXPECT_EQ(root->indexOf(b.get()), root->numChildren());
    root->removeAllChildren();
    EXPECT_EQ(root->numChildren(), 0u);
    EXPECT_EQ(a->parent(), nullptr);
}

TEST(DisplayTree, AChildAddedElsewhereMoves) {
    auto stage = std::make_shared<tv::Stage>();
    auto first = container("first"), second = container("second");
    stage->addChild(first);
    auto tile = rect("tile", 0, 0, 1, 1);
    first->addChild(tile);
    EXPECT_TRUE(tile->onStage());
    EXPECT_EQ(tile->stage(), stage.get());

    // Adding takes the tile out of its old parent first, so it never has two. The second container
    // is not on the stage, so the tile leaves the stage too.
    second->addChild(tile);
    EXPECT_EQ(tile->parent(), second.get());
    EXPECT_EQ(first->numChildren(), 0u);
    EXPECT_EQ(second->numChildren(), 1u);
    EXPECT_FALSE(tile->onStage());
}

TEST(DisplayTree, ChildrenOutliveNothingTheirParentOwned) {
    auto tile = rect("tile", 0, 0, 1, 1);
    {
        auto parent = container("parent");
        parent->addChild(tile);
    }
    // The test still owns the tile, so the dying parent must clear the back pointer, or it would
    // dangle.
    EXPECT_EQ(tile->parent(), nullptr);
}

// A bar of stars: the full-stars bitmap shows as far as its mask, a rect scaled in x to the score.
class StarBar : public ::testing::Test {
  protected:
    std::shared_ptr<tv::Stage> stage = std::make_shared<tv::Stage>();
    std::shared_ptr<tv::Container> bar = container("bar", 100, 100);
    std::shared_ptr<tv::Bitmap> stars =
        std::make_shared<tv::Bitmap>("stars", "stars_full", tv::Size{200, 40});
    std::shared_ptr<tv::RectShape> mask = rect("mask", 0, 0, 200, 40);

    void SetUp() override {
        stage->addChild(bar);
        bar->addChild(stars);
        bar->addChild(mask);
        // The mask is also a child of the bar, so it shares the bar's coordinates.
        bar->setMask(mask.get());
        // An empty listener is enough to make the stars a pointer target; without one the hit
        // tests would pass through them.
        stars->on(tv::PointerEventType::Press, [](const tv::PointerEvent&) {});
    }
};

TEST_F(StarBar, BoundsFollowTheMasksScale) {
    for (double fraction : {1.0, 0.6, 0.25}) {
        mask->scaleX = fraction;
        // The box is cut to the mask: at 0.6 the bar is 200 * 0.6 = 120 wide, though the bitmap
        // stays 200.
        expectRect(bar->boundsIn(nullptr), {100, 100, 200 * fraction, 40});
        EXPECT_NEAR(bar->width(), 200 * fraction, 1e-9);
    }
    // A mask of no width hides everything; it must not count as having no mask.
    mask->scaleX = 0;
    EXPECT_TRUE(bar->boundsIn(nullptr).empty());
}

TEST_F(StarBar, OnlyTheShownPartIsHit) {
    mask->scaleX = 0.5;
    EXPECT_EQ(stage->pointerTargetAt({150, 120}), stars.get());
    // The mask ends at stage x 100 + 100 = 200, so 250 misses although the bitmap itself reaches
    // 300.
    EXPECT_EQ(stage->pointerTargetAt({250, 120}), nullptr);
    mask->scaleX = 0;
    EXPECT_EQ(stage->pointerTargetAt({101, 120}), nullptr);
}

TEST_F(StarBar, RemovingTheMaskShowsEverything) {
    mask->scaleX = 0.5;
    bar->removeChild(mask.get());
    // Removing the mask as a child also clears it as a mask, so the bar does not keep a pointer to
    // an object it no longer owns.
    EXPECT_EQ(bar->mask(), nullptr);
    expectRect(bar->boundsIn(nullptr), {100, 100, 200, 40});
    EXPECT_EQ(stage->pointerTargetAt({250, 120}), stars.get());
}

struct OverlapCase {
    const char* what;
    tv::Rect a, b;
    bool overlap;
};

// Has to stay in the namespace of OverlapCase for gtest to find it.
void PrintTo(const OverlapCase& c, std::ostream* os) { *os << '"' << c.what << '"'; }

class Overlaps : public ::testing::TestWithParam<OverlapCase> {};

// Strict means the boxes must share some area. Both argument orders are checked, as the answer
// must not depend on them.
TEST_P(Overlaps, IsStrictOnStageBoxes) {
    const OverlapCase& c = GetParam();
    auto stage = std::make_shared<tv::Stage>();
    // b sits in a moved, scaled container: the test compares stage boxes.
    auto holder = container("holder", 50, 50);
    holder->scaleX = holder->scaleY = 2;
    stage->addChild(holder);
    auto a = rect("a", c.a.x, c.a.y, c.a.w, c.a.h);
    // Undoes the holder's transform so that b lands on its stage box: 140 becomes (140 - 50) / 2 =
    // 45, and 50 + 2 * 45 is 140 again.
    auto b = rect("b", (c.b.x - 50) / 2, (c.b.y - 50) / 2, c.b.w / 2, c.b.h / 2);
    stage->addChild(a);
    holder->addChild(b);
    EXPECT_EQ(tv::overlaps(*a, *b), c.overlap) << c.what;
    EXPECT_EQ(tv::overlaps(*b, *a), c.overlap) << c.what;
}

// The first box ends at x 160. A start at 159 shares one unit and overlaps; a start at 160 shares
// only the edge and does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, Overlaps,
    ::testing::Values(
        OverlapCase{"crossing", {100, 100, 60, 40}, {140, 120, 60, 40}, true},
        OverlapCase{"inside", {100, 100, 60, 40}, {110, 110, 10, 10}, true},
        OverlapCase{"one unit in", {100, 100, 60, 40}, {159, 100, 60, 40}, true},
        OverlapCase{"touching at the right edge", {100, 100, 60, 40}, {160, 100, 60, 40}, false},
        OverlapCase{"touching at the bottom edge", {100, 100, 60, 40}, {100, 140, 60, 40}, false},
        OverlapCase{"touching at a corner", {100, 100, 60, 40}, {160, 140, 60, 40}, false},
        OverlapCase{"apart", {100, 100, 60, 40}, {300, 300, 60, 40}, false}));

}  // namespace

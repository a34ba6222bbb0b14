/*
 * Draws images, rectangles, clips, masks and text on software surfaces and checks the pixels that
 * come out. The asset folder is made once for the fixture's tests, while a test gets its own 200 x
 * 200 surface, so ink from one cannot be counted in another. Tests that compare two drawings make
 * further surfaces for themselves. Most checks count pixels that are not white, so a white shape
 * would go unseen, and boxes are half-open: their right and bottom edges are not counted.
 */
#include <gtest/gtest.h>

#include "CanvasSupport.h"
#include "platform/core/Input.h"
#include "platform/core/Stage.h"
#include "platform/core/TextBox.h"
#include "platform/sdl/render/RoundedRects.h"

namespace {

using tv::Rect;
using tv::Transform;
using tvtest::Pixel;
using tvtest::SurfaceCanvas;

class CanvasTest : public ::testing::Test {
  protected:
    // The folder is shared because writing the large backdrop and copying the fonts for each test
    // would be slow, and the tests only read from it.
    static void SetUpTestSuite() {
        assets_ = new tvtest::TempDir("tavora-canvas-"), tvtest::makeTestAssets(assets_->path);
    }
    static void TearDownTestSuite() { delete assets_; }
    static std::string assetDir() { return assets_->str(); }
    static inline tvtest::TempDir* assets_ = nullptr;

    // Built anew for each test; googletest runs the suite's set-up before the first fixture object
    // exists, so assetDir() has a folder to name.
    SurfaceCanvas s{200, 200, assetDir()};
};

// Allows a little slack, since scaling and blending may round a channel by a few steps.
bool isRed(Pixel p) { return p.r > 240 && p.g < 15 && p.b < 15; }

// One case of image placement; both boxes keep a margin of up to two pixels from the expected
// edge, so smoothing there does not decide the result.
struct Placement {
    const char* what;
    Transform transform;
    Rect inside;   // a box the image must fill
    Rect outside;  // a box it must leave alone
};

TEST_F(CanvasTest, ImageLandsWhereItsTransformPutsIt) {
    // The rightmost transform applies first. In the quarter turn the 10 x 10 image grows to 40 x
    // 40, turns to x -40..0 and y 0..40, then moves to x 60..100 and y 100..140. Mirroring gives x
    // -30..0, which moves to 120..150.
    const Placement cases[] = {
        {"moved and stretched",
         Transform::translate(50, 60) * Transform::scale(2, 3),
         {52, 62, 16, 26},
         {72, 60, 20, 30}},
        {"turned a quarter",
         Transform::translate(100, 100) * Transform::rotate(90) * Transform::scale(4, 4),
         {62, 102, 36, 36},
         {102, 102, 36, 36}},
        {"mirrored",
         Transform::translate(150, 20) * Transform::scale(-3, 3),
         {122, 22, 26, 26},
         {152, 22, 26, 26}},
    };
    for (const Placement& c : cases) {
        // A new surface for each case, as the boxes of one case overlap the image of another.
        SurfaceCanvas fresh{200, 200, assetDir()};
        fresh.canvas->drawImage("red", {0, 0, 10, 10}, c.transform, 1.0);
        for (int y = int(c.inside.y); y < int(c.inside.bottom()); ++y)
            for (int x = int(c.inside.x); x < int(c.inside.right()); ++x)
                ASSERT_TRUE(isRed(fresh.at(x, y))) << c.what << " at " << x << "," << y;
        EXPECT_EQ(fresh.inked(int(c.outside.x), int(c.outside.y), int(c.outside.right()),
                              int(c.outside.bottom())),
                  0)
            << c.what;
    }
}

TEST_F(CanvasTest, AFullStageImageStretchedToALargeWindowCoversIt) {
    SurfaceCanvas large{1600, 1200, assetDir()};
    large.canvas->drawImage("backdrop", {0, 0, 1024, 768},
                            Transform::scale(1600 / 1024.0, 1200 / 768.0), 1.0);
    // Counts the whole window, so a seam or an uncovered edge one pixel wide would show; the
    // points below then check the colour at the corners and inside.
    EXPECT_EQ(large.inkedTotal(), 1600 * 1200);
    for (auto [x, y] :
         {std::pair{0, 0}, {1599, 0}, {0, 1199}, {1599, 1199}, {800, 600}, {533, 400}})
        EXPECT_TRUE(isRed(large.at(x, y))) << x << "," << y;
}

TEST_F(CanvasTest, AlphaBlendsOverWhatIsBelow) {
    s.canvas->drawImage("red", {0, 0, 10, 10}, Transform::translate(10, 10), 0.5);
    s.canvas->fillRect({0, 0, 10, 10}, Transform::translate(40, 10), tv::Color::rgb(0x0000FF), 0.25,
                       0);
    Pixel image = s.at(15, 15), rect = s.at(45, 15);
    EXPECT_NEAR(image.r, 255, 2);
    // Half red over white leaves green at 255 * 0.5, about 128. The blue rectangle at a quarter
    // leaves red at 255 * 0.75, about 191.
    EXPECT_NEAR(image.g, 128, 4);
    EXPECT_NEAR(rect.r, 191, 4);
    EXPECT_NEAR(rect.b, 255, 2);
}

TEST_F(CanvasTest, NestedClipsIntersectAndPopRestores) {
    s.canvas->pushClip({0, 0, 60, 200});
    // The first clip spans x 0..60 and the second x 20..120, so they share 20..60. Each bar below
    // is drawn at its own height, which keeps the three clip states apart in the counts.
    s.canvas->pushClip({20, 0, 100, 200});
    s.canvas->fillRect({0, 0, 200, 10}, {}, tv::Color::rgb(0x000000), 1, 0);
    s.canvas->popClip();
    s.canvas->fillRect({0, 20, 200, 10}, {}, tv::Color::rgb(0x000000), 1, 0);
    s.canvas->popClip();
    s.canvas->fillRect({0, 40, 200, 10}, {}, tv::Color::rgb(0x000000), 1, 0);

    EXPECT_EQ(s.inked(0, 0, 200, 10), 40 * 10);    // 20..60 only
    EXPECT_EQ(s.inked(0, 20, 200, 30), 60 * 10);   // the outer clip again
    EXPECT_EQ(s.inked(0, 40, 200, 50), 200 * 10);  // no clip
}

TEST_F(CanvasTest, ClipsThatDoNotMeetHideEverything) {
    s.canvas->pushClip({0, 0, 50, 50});
    // The two boxes share no point. An empty intersection must hide everything and not be taken
    // for having no clip at all.
    s.canvas->pushClip({100, 100, 50, 50});
    s.canvas->fillRect({0, 0, 200, 200}, {}, tv::Color::rgb(0x000000), 1, 0);
    s.canvas->drawImage("red", {0, 0, 200, 200}, {}, 1);
    EXPECT_EQ(s.inkedTotal(), 0);
}

TEST_F(CanvasTest, MaskedContainerShowsOnlyWhatTheMaskCovers) {
    auto holder = std::make_shared<tv::Container>("holder");
    holder->x = 20, holder->y = 20;
    auto mask = std::make_shared<tv::RectShape>("mask", tv::Size{30, 30}, tv::Color::rgb(0x00FF00));
    mask->x = 10, mask->y = 10;
    holder->addChild(
        std::make_shared<tv::RectShape>("fill", tv::Size{100, 100}, tv::Color::rgb(0x000000)));
    holder->addChild(mask);
    holder->setMask(mask.get());
    holder->render(*s.canvas, Transform::scale(1.5, 1.5), 1.0);

    // The mask covers stage 30..60, scaled by 1.5: pixels 45..90; it is not drawn itself.
    EXPECT_EQ(s.inked(45, 45, 90, 90), 45 * 45);
    EXPECT_EQ(s.inkedTotal(), 45 * 45);
    Pixel inside = s.at(60, 60);
    // The count above takes green for ink as well, so this pixel shows that the black fill is seen
    // there and not the green mask.
    EXPECT_EQ(inside.g, 0);
}

TEST_F(CanvasTest, RoundedRectLeavesItsCornersOut) {
    s.canvas->fillRect({0, 0, 100, 60}, Transform::translate(50, 50), tv::Color::rgb(0x000000), 1,
                       20);
    // The rectangle covers x 50..150 and y 50..110, so this point lies one pixel inside a corner
    // that the radius of 20 cuts away.
    EXPECT_TRUE(s.isBackground(51, 51));
    EXPECT_TRUE(s.isBackground(148, 108));
    EXPECT_FALSE(s.isBackground(100, 80));
    EXPECT_FALSE(s.isBackground(51, 80));  // the straight edges are whole
    EXPECT_FALSE(s.isBackground(100, 51));
    EXPECT_EQ(s.inked(0, 0, 200, 50), 0);
    // The curve is smoothed: some pixels of the corner are neither background nor fill.
    int soft = 0;
    // The 20 x 20 box holds the whole top left curve; black on white gives grey only where a pixel
    // is partly covered.
    for (int y = 50; y < 70; ++y)
        for (int x = 50; x < 70; ++x) soft += s.at(x, y).r > 10 && s.at(x, y).r < 245;
    EXPECT_GT(soft, 5);
}

TEST(RoundedCoverage, WholeInsideNoneOutsidePartOnTheCurve) {
    EXPECT_DOUBLE_EQ(tv::roundedCoverage(50, 30, 100, 60, 20, 20), 1.0);  // the middle
    EXPECT_DOUBLE_EQ(tv::roundedCoverage(0, 30, 100, 60, 20, 20), 1.0);   // a straight edge
    EXPECT_DOUBLE_EQ(tv::roundedCoverage(0, 0, 100, 60, 20, 20), 0.0);    // the corner's tip
    EXPECT_DOUBLE_EQ(tv::roundedCoverage(99, 59, 100, 60, 20, 20), 0.0);
    // The pixel's outer corner is sqrt(15 * 15 + 14 * 14), about 20.5, from the centre and its
    // middle about 19.8, so the curve of radius 20 crosses it.
    double onCurve =
        tv::roundedCoverage(5, 6, 100, 60, 20, 20);  // about 20 from the centre (20, 20)
    EXPECT_GT(onCurve, 0.0);
    EXPECT_LT(onCurve, 1.0);
    EXPECT_DOUBLE_EQ(tv::roundedCoverage(0, 0, 100, 60, 0, 0), 1.0);  // square corners
}

TEST_F(CanvasTest, MissingImageDrawsNothing) {
    s.canvas->drawImage("no_such_image", {0, 0, 50, 50}, {}, 1.0);
    // Asked for a second time, because a lookup that follows a failed one may take another path.
    s.canvas->drawImage("no_such_image", {0, 0, 50, 50}, {}, 1.0);
    EXPECT_EQ(s.inkedTotal(), 0);
}

// Builds the box the text tests share, in black so that its glyphs count as ink; the default
// height of 40 suits a single line.
std::shared_ptr<tv::TextBox> textBox(const std::string& text, tv::Size size = {150, 40}) {
    auto box = std::make_shared<tv::TextBox>("label", size);
    box->format.color = tv::Color::rgb(0x000000);
    box->setText(text);
    return box;
}

TEST_F(CanvasTest, TextDrawsInsideItsBox) {
    auto box = textBox("Hello there, friend");
    box->x = 20, box->y = 30;
    box->render(*s.canvas, {}, 1.0);
    EXPECT_GT(s.inked(20, 30, 170, 70), 100);
    // Equal counts for the box and the whole surface mean that no glyph spills over the edge.
    EXPECT_EQ(s.inkedTotal(), s.inked(20, 30, 170, 70));
}

TEST_F(CanvasTest, WrappedTextGoesOntoMoreLines) {
    auto box = textBox("The cat sat on the mat in the sun", {100, 150});
    box->render(*s.canvas, {}, 1.0);
    // Counted while wordWrap is still off, when the sentence stays on one line and is cut at the
    // box's width.
    int firstLine = s.inked(0, 0, 100, 30);
    box->wordWrap = true;
    // The same box goes onto a second surface, so the unwrapped ink stays available for the checks
    // below.
    SurfaceCanvas wrapped{200, 200, assetDir()};
    box->render(*wrapped.canvas, {}, 1.0);
    EXPECT_GT(firstLine, 0);
    EXPECT_EQ(s.inked(0, 40, 200, 200), 0);
    EXPECT_GT(wrapped.inked(0, 40, 100, 150), 100);
}

TEST_F(CanvasTest, AlignmentMovesTheLine) {
    auto leftInk = [&](tv::TextAlign align) {
        SurfaceCanvas c{200, 60, assetDir()};
        auto box = textBox("Hi", {200, 40});
        box->format.align = align;
        box->render(*c.canvas, {}, 1.0);
        // Tries one-pixel columns from the left and returns the first with ink; -1 means nothing
        // was drawn, which the check on left catches.
        for (int x = 0; x < 200; ++x)
            if (c.inked(x, 0, x + 1, 40)) return x;
        return -1;
    };
    int left = leftInk(tv::TextAlign::Left), centre = leftInk(tv::TextAlign::Center),
        right = leftInk(tv::TextAlign::Right);
    EXPECT_GE(left, 0);
    // The box is 200 wide and the word short, so centring moves it by nearly half the free width
    // and right alignment by as much again.
    EXPECT_GT(centre, left + 50);
    EXPECT_GT(right, centre + 50);
}

TEST_F(CanvasTest, MaskedTextDrawsBulletsNotTheText) {
    auto draw = [&](const std::string& text, bool masked) {
        auto c = std::make_unique<SurfaceCanvas>(200, 60, assetDir());
        auto box = textBox(text);
        box->masked = masked;
        box->render(*c->canvas, {}, 1.0);
        return c;
    };
    auto masked = draw("secret", true);
    // Six bullets, one for each letter of the masked word.
    auto bullets = draw("\u2022\u2022\u2022\u2022\u2022\u2022", false);
    auto plain = draw("secret", false);
    EXPECT_GT(masked->inkedTotal(), 0);
    // Compares all 60 rows byte for byte, so glyphs, positions and smoothing must agree exactly;
    // the comparison with the plain word shows that masking changed the picture.
    EXPECT_EQ(
        SDL_memcmp(masked->surface->pixels, bullets->surface->pixels, 60 * masked->surface->pitch),
        0);
    EXPECT_NE(
        SDL_memcmp(masked->surface->pixels, plain->surface->pixels, 60 * masked->surface->pitch),
        0);
}

TEST_F(CanvasTest, BackgroundAndBorderFillTheBox) {
    auto box = textBox("");
    box->background = tv::Color::rgb(0xFFFF00);
    box->border = true;
    box->x = 10, box->y = 10;
    box->render(*s.canvas, {}, 1.0);
    // The box covers x 10..160 and y 10..50: x = 10 is its left border, and (80, 30) lies well
    // inside.
    Pixel edge = s.at(10, 30), inner = s.at(80, 30);
    EXPECT_EQ(edge.r + edge.g + edge.b, 0);
    EXPECT_EQ(inner.r, 255);
    EXPECT_EQ(inner.b, 0);
    // Yellow has no blue and so counts as ink, which makes the whole 150 x 40 area count, border
    // included.
    EXPECT_EQ(s.inkedTotal(), 150 * 40);
}

TEST_F(CanvasTest, StretchedTextIsDrawnAtScreenScale) {
    auto box = textBox("Sun");
    box->render(*s.canvas, Transform::scale(1, 1), 1.0);
    box->render(*s.canvas, Transform::translate(0, 60) * Transform::scale(2, 2), 1.0);
    // One texture a scale: drawn twice as large, not the small one magnified.
    EXPECT_EQ(s.canvas->texts().size(), 2u);
    int small = s.inked(0, 0, 150, 40), large = s.inked(0, 60, 200, 140);
    // Twice the scale both ways gives about four times the ink; three leaves room for smoothing at
    // the edges.
    EXPECT_GT(large, small * 3);
}

TEST_F(CanvasTest, CaretShowsOnlyInAFocusedEditableBox) {
    tv::Stage stage;
    tv::Input input(stage);
    auto box = textBox("");
    box->editable = true;
    stage.addChild(box);
    // Drawn once without focus and found blank, so the ink counted after focusing is the caret's
    // alone.
    box->render(*s.canvas, {}, 1.0);
    EXPECT_EQ(s.inkedTotal(), 0);

    input.focus(box.get());
    box->render(*s.canvas, {}, 1.0);
    int caret = s.inkedTotal();
    // A line one pixel wide and at most 40 high fits between these bounds, whereas a filled box
    // would give 150 * 40 = 6000.
    EXPECT_GT(caret, 10);
    EXPECT_LT(caret, 60);  // a thin line, not a filled box
    EXPECT_EQ(s.inked(0, 0, 10, 40), caret);
}

}  // namespace

// What the tree hands a canvas: drawing order, visibility, alpha, mask clips, the window stretch.
#include <string>
#include <vector>

#include "CoreFixtures.h"
#include "platform/core/Canvas.h"
#include "platform/core/TextBox.h"

namespace {

using tvtest::container;
using tvtest::rect;

// Renders small stages into a canvas that records calls instead of painting, so the tests can
// compare order, screen rectangles and alpha. Each drawing call is reduced to a label, a rectangle
// already mapped through its transform, and the alpha it was given. Clips go into the same list as
// the draws, which lets a test see what falls between a push and its pop.
class RecordingCanvas : public tv::Canvas {
  public:
    struct Draw {
        std::string what;
        tv::Rect screen;
        double alpha;
    };
    std::vector<Draw> draws;

    void fillRect(const tv::Rect& local, const tv::Transform& t, tv::Color, double alpha,
                  double) override {
        draws.push_back({"rect", t.mapRect(local), alpha});
    }
    void drawImage(const std::string& image, const tv::Rect& local, const tv::Transform& t,
                   double alpha) override {
        draws.push_back({"image " + image, t.mapRect(local), alpha});
    }
    void drawText(const tv::TextBox& box, const tv::Transform& t, double alpha) override {
        draws.push_back({"text " + box.displayText(), t.mapRect(box.contentBounds()), alpha});
    }
    // The clip arrives in screen coordinates, so unlike the draws it is recorded without mapping.
    void pushClip(const tv::Rect& screen) override { draws.push_back({"clip", screen, 1}); }
    void popClip() override { draws.push_back({"unclip", {}, 1}); }

    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (auto& d : draws) out.push_back(d.what);
        return out;
    }
};

TEST(Render, DrawsInOrderSkippingWhatIsHiddenAndMultiplyingAlpha) {
    auto stage = std::make_shared<tv::Stage>();
    auto screen = container("screen", 10, 0);
    screen->alpha = 0.5;
    auto back = rect("back", 0, 0, 100, 100);
    auto hidden = rect("hidden", 0, 0, 10, 10);
    hidden->visible = false;
    auto clear = rect("clear", 0, 0, 10, 10);
    clear->alpha = 0;
    auto label = std::make_shared<tv::TextBox>("label", tv::Size{50, 20});
    label->setText("pin");
    label->masked = true;
    // The label's 0.5 is multiplied by the screen's 0.5, which gives the 0.25 expected below.
    label->alpha = 0.5;
    auto picture = std::make_shared<tv::Bitmap>("picture", "cat", tv::Size{20, 20});
    stage->addChild(screen);
    for (auto o : std::vector<tv::DisplayPtr>{back, hidden, clear, label, picture})
        screen->addChild(o);

    RecordingCanvas canvas;
    stage->renderAll(canvas);
    // Five children yield three draws: the invisible one and the one with alpha 0 never reach the
    // canvas. The masked label is drawn as three bullets for the three characters of pin.
    EXPECT_EQ(canvas.names(),
              (std::vector<std::string>{"rect", "text \u2022\u2022\u2022", "image cat"}));
    EXPECT_DOUBLE_EQ(canvas.draws[0].alpha, 0.5);
    EXPECT_DOUBLE_EQ(canvas.draws[1].alpha, 0.25);
    tvtest::expectRect(canvas.draws[0].screen, {10, 0, 100, 100});
}

TEST(Render, TheStageStretchesToTheWindowInXAndYSeparately) {
    auto stage = std::make_shared<tv::Stage>();
    // The stage is 1024 by 768 units, so this window scales x by 2 and y by 0.5. The square at
    // 100,100 with side 50 lands at 200,50 and measures 100 by 25.
    stage->setWindowSize(2048, 384);
    stage->addChild(rect("r", 100, 100, 50, 50));
    RecordingCanvas canvas;
    stage->renderAll(canvas);
    ASSERT_EQ(canvas.draws.size(), 1u);
    tvtest::expectRect(canvas.draws[0].screen, {200, 50, 100, 25});
    // The way back divides by the same factors: 200 / 2 = 100 and 50 / 0.5 = 100.
    EXPECT_DOUBLE_EQ(stage->windowToStage({200, 50}).x, 100);
    EXPECT_DOUBLE_EQ(stage->windowToStage({200, 50}).y, 100);
}

TEST(Render, AMaskClipsItsSiblingsAndIsNotDrawn) {
    auto stage = std::make_shared<tv::Stage>();
    auto bar = container("bar", 100, 100);
    auto stars = std::make_shared<tv::Bitmap>("stars", "stars_full", tv::Size{200, 40});
    auto mask = rect("mask", 0, 0, 200, 40);
    // The scale leaves 200 * 0.25 = 50 units of width, so the clip is 50 by 40 at the bar's
    // position.
    mask->scaleX = 0.25;
    bar->addChild(stars);
    bar->addChild(mask);
    bar->setMask(mask.get());
    stage->addChild(bar);
    RecordingCanvas canvas;
    stage->renderAll(canvas);
    EXPECT_EQ(canvas.names(), (std::vector<std::string>{"clip", "image stars_full", "unclip"}));
    tvtest::expectRect(canvas.draws[0].screen, {100, 100, 50, 40});
}

}  // namespace

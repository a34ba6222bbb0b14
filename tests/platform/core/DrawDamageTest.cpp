// A frame drawn again only where it changed must still end as the whole picture would: every
// change is inside the damage, and what did not change stays out of it.
#include <functional>

#include "CoreFixtures.h"
#include "platform/core/DrawDamage.h"

namespace {

// Two boxes that overlap at the top left, and one far away at the bottom right.
struct Scene {
    Scene() {
        under_ = stage.addChild(tvtest::rect("under", 10, 10, 100, 100));
        over_ = stage.addChild(tvtest::rect("over", 60, 60, 100, 100));
        far_ = stage.addChild(tvtest::rect("far", 800, 600, 50, 50));
        runtime.advanceTo(0);
        before = tv::recordFrame(stage).calls;
    }
    std::vector<tv::Rect> damage() {
        return tv::changedAreas(before, tv::recordFrame(stage).calls);
    }
    tv::Runtime runtime{tv::Services{}};
    tv::Stage& stage = runtime.stage();
    tv::DisplayObject *under_, *over_, *far_;
    std::vector<tv::DrawCall> before;
};

bool covered(const std::vector<tv::Rect>& damage, tv::Point p) {
    for (const tv::Rect& r : damage)
        if (r.contains(p)) return true;
    return false;
}

TEST(DrawDamage, AStillFrameHasNone) {
    Scene s;
    EXPECT_TRUE(s.damage().empty());
}

TEST(DrawDamage, CoversWhereAChangeWasAndIsAndLeavesTheRestOut) {
    struct Case {
        const char* what;
        std::function<void(Scene&)> change;
        std::vector<tv::Point> inside;
        tv::Point untouched;  // on a box that did not change
    };
    const Case cases[] = {
        {"moved",
         [](Scene& s) { s.far_->x = 700; },
         {{801, 601}, {849, 649}, {701, 601}},
         {30, 30}},
        {"hidden", [](Scene& s) { s.over_->visible = false; }, {{61, 61}, {159, 159}}, {820, 620}},
        {"recoloured",
         [](Scene& s) { static_cast<tv::RectShape*>(s.far_)->fill = tv::Color::rgb(0x00FF00); },
         {{801, 601}, {849, 649}},
         {30, 30}},
        // Only the order changed: the overlap shows the other box now.
        {"brought to top",
         [](Scene& s) { s.stage.bringToTop(s.under_); },
         {{61, 61}, {109, 109}},
         {820, 620}},
        {"added",
         [](Scene& s) { s.stage.addChild(tvtest::rect("new", 400, 300, 10, 10)); },
         {{401, 301}, {409, 309}},
         {30, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s;
        c.change(s);
        auto damage = s.damage();
        ASSERT_FALSE(damage.empty());
        for (tv::Point p : c.inside) EXPECT_TRUE(covered(damage, p)) << p.x << "," << p.y;
        EXPECT_FALSE(covered(damage, c.untouched)) << "an unchanged box is not drawn again";
    }
}

TEST(DrawDamage, ACallHiddenByItsClipIsNoChange) {
    tv::DrawRecorder a, b;
    for (tv::DrawRecorder* r : {&a, &b}) r->pushClip({0, 0, 100, 100});
    a.fillRect({200, 200, 10, 10}, {}, tv::Color::rgb(0xFF0000), 1, 0);
    b.fillRect({300, 300, 10, 10}, {}, tv::Color::rgb(0xFF0000), 1, 0);
    EXPECT_TRUE(tv::changedAreas(a.calls, b.calls).empty());
}

TEST(DrawDamage, ManyScatteredChangesBecomeTheirUnion) {
    tv::DrawRecorder a, b;
    for (int i = 0; i < 20; ++i) b.fillRect({i * 50.0, 0, 10, 10}, {}, tv::Color::rgb(0), 1, 0);
    auto damage = tv::changedAreas(a.calls, b.calls, 8);
    ASSERT_EQ(damage.size(), 1u);
    EXPECT_TRUE(covered(damage, {0.5, 0.5}));
    EXPECT_TRUE(covered(damage, {955, 9}));
}

}  // namespace

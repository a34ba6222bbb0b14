// The picture's fingerprint decides whether the desktop draws a frame: every change that shows
// must change it, and nothing that does not show may.
#include <functional>

#include "CoreFixtures.h"
#include "platform/core/DrawSignature.h"
#include "platform/core/Input.h"
#include "platform/core/TextBox.h"

namespace {

// A box, a hidden box, an editable text and a clip whose later frames add a child.
struct Scene {
    // The raw pointers kept here stay valid after the constructor because the stage owns the
    // holder and the holder owns its children.
    Scene() {
        auto holder = tvtest::container("holder", 10, 10);
        box_ = holder->addChild(tvtest::rect("box", 0, 0, 50, 40));
        hidden_ = holder->addChild(tvtest::rect("hidden", 200, 0, 50, 40));
        hidden_->visible = false;
        auto label = std::make_shared<tv::TextBox>("label", tv::Size{200, 40});
        label->setText("Tap me");
        label->editable = true;
        label_ = static_cast<tv::TextBox*>(holder->addChild(label));
        clip_ = std::make_shared<tv::Clip>("clip", 3);
        // The maker supplies a child for frames 2 to 3, so frame 1 shows none.
        clip_->place(2, 3, [] { return tvtest::rect("late", 0, 0, 10, 10); });
        holder->addChild(clip_);
        stage.addChild(holder);
        holder_ = holder.get();
        // Runs one step with no time passing, before a test takes its first signature.
        advance(0);
    }
    void advance(tv::Millis ms) { runtime.advanceTo(runtime.now() + ms); }
    // Must be declared before the stage reference, which is initialised from it.
    tv::Runtime runtime{tv::Services{}};
    tv::Stage& stage = runtime.stage();
    tv::Container* holder_ = nullptr;
    tv::DisplayObject* box_ = nullptr;
    tv::DisplayObject* hidden_ = nullptr;
    tv::TextBox* label_ = nullptr;
    std::shared_ptr<tv::Clip> clip_;
};

TEST(DrawSignature, EveryChangeThatShowsChangesIt) {
    // Each entry changes one thing, some of them slightly, such as half a unit of movement or a
    // scale of 1.01, so that a signature which rounds too coarsely or leaves out a property fails
    // under that entry's name.
    const std::pair<const char*, std::function<void(Scene&)>> changes[] = {
        {"moved", [](auto& t) { t.box_->x += 0.5; }},
        {"scaled", [](auto& t) { t.box_->scaleY = 1.01; }},
        {"turned", [](auto& t) { t.box_->rotation = 3; }},
        {"faded", [](auto& t) { t.box_->alpha = 0.9; }},
        {"hidden", [](auto& t) { t.box_->visible = false; }},
        {"shown", [](auto& t) { t.hidden_->visible = true; }},
        {"recoloured",
         [](auto& t) { static_cast<tv::RectShape*>(t.box_)->fill = tv::Color::rgb(0x00FF00); }},
        {"parent moved", [](auto& t) { t.holder_->y = 11; }},
        {"child added", [](auto& t) { t.holder_->addChild(tvtest::rect("new", 0, 0, 1, 1)); }},
        {"child removed", [](auto& t) { t.holder_->removeChild(t.box_); }},
        {"brought to top", [](auto& t) { t.holder_->bringToTop(t.box_); }},
        {"text changed", [](auto& t) { t.label_->setText("Tap me!"); }},
        {"masked text", [](auto& t) { t.label_->masked = true; }},
        {"text colour", [](auto& t) { t.label_->format.color = tv::Color::rgb(0xFF0000); }},
        {"caret shown", [](auto& t) { t.runtime.input().focus(t.label_); }},
        {"clip frame with a new child", [](auto& t) { t.clip_->haltAt(2); }},
        {"window resized", [](auto& t) { t.stage.setWindowSize(800, 600); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        // A new scene for each change keeps the changes from piling up, so a difference can come
        // only from the one under test.
        Scene fresh;
        const std::uint64_t before = tv::drawSignature(fresh.stage);
        change(fresh);
        EXPECT_NE(tv::drawSignature(fresh.stage), before);
    }
}

TEST(DrawSignature, AStillOrUnseenChangeKeepsIt) {
    Scene s;
    const std::uint64_t still = tv::drawSignature(s.stage);
    s.advance(1000);  // timeline ticks over a halted clip
    EXPECT_EQ(tv::drawSignature(s.stage), still);
    // The hidden box's own values must stay out of the signature; only its becoming visible
    // counts.
    s.hidden_->x = 300;  // moving what is not shown
    s.hidden_->alpha = 0.5;
    EXPECT_EQ(tv::drawSignature(s.stage), still);
    // The signature depends on the present state, not on how often it was touched. The box starts
    // at x 0, so adding and taking away 1 restores exactly the same double.
    s.box_->x += 1;
    s.box_->x -= 1;  // moved and back within one frame
    EXPECT_EQ(tv::drawSignature(s.stage), still);
}

}  // namespace

// Taps, drags and typing reach the game only through normal hit testing and input dispatch.
#include <gtest/gtest.h>

#include "platform/core/TextBox.h"
#include "platform/headless/Harness.h"

using namespace tv;

namespace {

// Builds small scenes inside a Harness, drives them by taps, drags and typing, and checks what the
// scene's own listeners saw. Each test hands the Harness a function that fills the stage, and
// calls start() before looking anything up. Those functions and their listeners capture test
// locals by reference, so a scene has to be declared before the Harness that uses it. Requests
// that cannot be carried out come back as false, and some tests check the error text as well.
std::shared_ptr<RectShape> box(const std::string& name, double x, double y, double w, double h) {
    auto r = std::make_shared<RectShape>(name, Size{w, h}, Color::rgb(0x3366CC));
    r->x = x, r->y = y;
    return r;
}

// A small scene: a panel holding a button, and a tile that can be dragged onto a slot.
struct Scene {
    int clicks = 0;
    int panelClicks = 0;
    bool placed = false;
    std::shared_ptr<Container> panel;
};

// The returned function and the listeners it adds keep a reference to s, so s has to outlive them.
Harness::GameStart sceneInto(Scene& s) {
    return [&s](Runtime& rt) {
        s.panel = std::make_shared<Container>("panel");
        s.panel->x = 100, s.panel->y = 100;
        auto button = box("button", 20, 20, 120, 60);
        button->on(PointerEventType::Click, [&s](const PointerEvent&) { ++s.clicks; });
        s.panel->addChild(button);
        rt.stage().addChild(s.panel);

        auto slot = box("slot", 600, 500, 100, 64);
        rt.stage().addChild(slot);
        auto tile = box("tile", 300, 300, 100, 64);
        // The listeners belong to the tile, so capturing its shared_ptr in them would make a cycle
        // that is never freed. Raw pointers will do because the stage holds both shapes.
        RectShape* t = tile.get();
        RectShape* sl = slot.get();
        Runtime* r = &rt;
        tile->on(PointerEventType::Press, [r, t](const PointerEvent&) {
            // The limits are 1024 - 100 = 924 and 768 - 64 = 704, which keeps the whole tile on a
            // 1024 by 768 stage.
            r->input().startDrag(*t, {0, 0, 924, 704});
        });
        tile->on(PointerEventType::Release, [&s, r, t, sl](const PointerEvent&) {
            r->input().stopDrag();
            s.placed = overlaps(*t, *sl);
        });
        rt.stage().addChild(tile);
    };
}

}  // namespace

TEST(HarnessInput, TapHitsTheObjectAtItsCentreByNameOrPath) {
    Scene s;
    Harness h(sceneInto(s));
    h.start();
    EXPECT_TRUE(h.tap("button"));
    EXPECT_TRUE(h.tap("panel/button"));
    EXPECT_EQ(s.clicks, 2);
    auto missing = h.tap("panel/nothing");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error.find("no such object"), std::string::npos);
}

TEST(HarnessInput, ACoveredOrHiddenObjectIsNotTappable) {
    Scene s;
    Harness h(sceneInto(s));
    h.start();
    int coverClicks = 0;
    auto cover = box("cover", 0, 0, 1024, 768);
    cover->on(PointerEventType::Click, [&](const PointerEvent&) { ++coverClicks; });
    // Added last, so it lies on top and takes the hit at the button's centre.
    h.stage().addChild(cover);

    Outcome covered = h.tap("button");
    EXPECT_FALSE(covered);
    EXPECT_EQ(covered.error.rfind("nothing there to hit", 0), 0u) << covered.error;
    EXPECT_NE(covered.error.find("cover"), std::string::npos) << covered.error;
    EXPECT_EQ(s.clicks, 0);
    EXPECT_EQ(coverClicks, 0);  // a failed tap sends nothing at all

    h.stage().removeChild(cover.get());
    // Hiding the panel is enough: the button's own flag is untouched, yet it can no longer be
    // tapped and counts as not visible.
    s.panel->visible = false;
    EXPECT_FALSE(h.tap("button"));
    EXPECT_EQ(h.visible("button"), false);
    s.panel->visible = true;
    EXPECT_TRUE(h.tap("button"));
    EXPECT_EQ(s.clicks, 1);
}

TEST(HarnessInput, ArtInsideAListeningParentIsTappable) {
    int clicks = 0;
    Harness h([&](Runtime& rt) {
        // The container listens but draws nothing itself, and the art draws but does not listen. A
        // tap on either name has to accept a hit on the other.
        auto button = std::make_shared<Container>("playBtn");
        button->addChild(box("playBtnArt", 400, 400, 80, 80));
        button->on(PointerEventType::Click, [&](const PointerEvent&) { ++clicks; });
        rt.stage().addChild(button);
    });
    h.start();
    EXPECT_TRUE(h.tap("playBtnArt"));  // the hit lands on the button, its ancestor
    EXPECT_TRUE(h.tap("playBtn"));     // the hit lands on its art, a descendant
    EXPECT_EQ(clicks, 2);
}

TEST(HarnessInput, DragMovesTheObjectOntoTheTargetThroughPressMoveRelease) {
    Scene s;
    Harness h(sceneInto(s));
    h.start();
    ASSERT_TRUE(h.drag("tile", "slot"));
    EXPECT_TRUE(s.placed);
    DisplayObject* tile = h.find("tile");
    // Tile and slot have the same size, so carrying centre to centre puts the tile's corner on the
    // slot's corner.
    EXPECT_DOUBLE_EQ(tile->x, 600);
    EXPECT_DOUBLE_EQ(tile->y, 500);

    // Dragging by stage points, short of the slot: not placed.
    h.press({650, 532});
    // The press was at the tile's centre, 600 + 50 and 500 + 32. Moving by -450 and -432 takes its
    // corner to 150,68, clear of the slot at 600,500.
    h.move({200, 100});
    h.release({200, 100});
    EXPECT_FALSE(s.placed);
    EXPECT_FALSE(h.drag("slot", "tile"));  // the slot lies under the tile now
}

TEST(HarnessInput, TypingGoesToTheFocusedBoxThroughItsFilter) {
    std::shared_ptr<TextBox> field;
    Harness h([&](Runtime& rt) {
        auto login = std::make_shared<Container>("mcLogin");
        field = std::make_shared<TextBox>("Password", Size{300, 40});
        field->editable = true;
        field->restrict = "0123456789";
        field->maxChars = 4;
        login->addChild(field);
        auto label = std::make_shared<TextBox>("Title", Size{300, 40});
        label->setText("Hello");
        login->addChild(label);
        rt.stage().addChild(login);
    });
    h.start();
    // No box has been focused yet, so typing is refused with a reason.
    Outcome unfocused = h.type("12");
    EXPECT_FALSE(unfocused);
    EXPECT_EQ(unfocused.error, "no text box has the focus");
    EXPECT_FALSE(h.focus("Title"));  // not editable

    ASSERT_TRUE(h.focus("mcLogin/Password"));
    // The restriction drops the letter and the space, leaving 12345, and the limit of 4 then cuts
    // off the 5.
    EXPECT_TRUE(h.type("1a2 345"));
    EXPECT_EQ(h.text("Password"), "1234");
    EXPECT_EQ(h.text("Title"), "Hello");
    EXPECT_TRUE(h.clear("Password"));
    EXPECT_EQ(h.text("Password"), "");
    std::string error;
    // An object that is not a text box gives no value plus an error, which differs from the empty
    // string of a cleared box.
    EXPECT_FALSE(h.text("mcLogin", &error).has_value());
    EXPECT_EQ(error, "mcLogin is not a text box");
}

TEST(HarnessInput, FindTakesTheFirstInDrawingOrderAndPathsFromAnyNamesake) {
    Harness h([](Runtime& rt) {
        auto a = std::make_shared<Container>("screen");
        a->addChild(box("ok", 0, 0, 10, 10));
        auto b = std::make_shared<Container>("screen");
        b->addChild(box("only", 0, 0, 10, 10));
        rt.stage().addChild(a);
        rt.stage().addChild(b);
    });
    h.start();
    EXPECT_EQ(h.find("screen"), h.stage().children()[0].get());
    ASSERT_NE(h.find("screen/only"), nullptr);
    // The first container named screen has no child called only, so the search has to go on to the
    // second one.
    EXPECT_EQ(h.find("screen/only")->parent(), h.stage().children()[1].get());
    EXPECT_EQ(h.find(""), nullptr);
}

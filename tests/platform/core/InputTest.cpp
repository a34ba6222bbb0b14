// Pointer dispatch, pointer-leave, dragging, keys and text focus.
#include <string>
#include <vector>

#include "CoreFixtures.h"
#include "platform/core/TextBox.h"

namespace {

using tv::PointerEventType;
using tvtest::container;
using tvtest::rect;

// There is no default case, so a compiler can warn when a new event type is not handled; the "?"
// covers a value outside the enumeration.
const char* typeName(PointerEventType t) {
    switch (t) {
        case PointerEventType::Press:
            return "press";
        case PointerEventType::Release:
            return "release";
        case PointerEventType::Click:
            return "click";
        case PointerEventType::Leave:
            return "leave";
    }
    return "?";
}

// The tests read what happened from log, where the order of the entries matters as much as the
// entries themselves.
class PointerTest : public tvtest::RuntimeFixture {
  protected:
    std::vector<std::string> log;
    tv::Input& input = runtime.input();

    // Listens to every pointer event and logs "name:event".
    void listen(tv::DisplayObject& o) {
        for (auto t : {PointerEventType::Press, PointerEventType::Release, PointerEventType::Click,
                       PointerEventType::Leave})
            o.on(t, [this, &o](const tv::PointerEvent& e) {
                // The target must be the object that listens, even when the pointer is over one of
                // its children. The handler keeps a reference to the object, so the object must
                // still exist when an event arrives.
                EXPECT_EQ(e.target, &o);
                log.push_back(o.name + ":" + typeName(e.type));
            });
    }
    std::shared_ptr<tv::RectShape> listening(const std::string& name, double x, double y, double w,
                                             double h) {
        auto r = rect(name, x, y, w, h);
        listen(*r);
        return r;
    }
    void tap(tv::Point p) {
        input.pointerDown(p);
        input.pointerUp(p);
    }
    // Returns the first event a press causes, or an empty string when nobody hears it. The move
    // far off the stage at the end makes whatever is under the pointer leave now; otherwise that
    // leave could come first in the next call's log.
    std::string pressTarget(tv::Point p) {
        log.clear();
        input.pointerDown(p);
        input.pointerUp(p);
        input.pointerMove({-100, -100});
        return log.empty() ? "" : log.front();
    }
};

TEST_F(PointerTest, GoesToTheTopmostVisibleListeningObject) {
    auto bottom = listening("bottom", 0, 0, 200, 200);
    auto top = listening("top", 100, 100, 200, 200);
    auto hidden = listening("hidden", 0, 0, 50, 50);
    auto deco = rect("deco", 150, 0, 50, 50);  // not listening: the pointer goes through it
    // Later children lie above earlier ones, so the order of these calls is the stacking order the
    // cases depend on.
    stage.addChild(bottom);
    stage.addChild(top);
    stage.addChild(hidden);
    stage.addChild(deco);
    hidden->visible = false;

    // At (150, 150) bottom and top overlap and the later one wins. At (20, 20) the invisible box
    // above bottom is passed over, and at (160, 20) so is the one without a listener.
    struct Case {
        tv::Point p;
        const char* target;
    } cases[] = {{{50, 150}, "bottom:press"}, {{150, 150}, "top:press"}, {{20, 20}, "bottom:press"},
                 {{160, 20}, "bottom:press"}, {{250, 250}, "top:press"}, {{500, 500}, ""}};
    for (auto& c : cases) EXPECT_EQ(pressTarget(c.p), c.target) << c.p.x << "," << c.p.y;
}

TEST_F(PointerTest, AListeningContainerTakesThePointerForItsChildren) {
    auto button = container("button", 100, 100);
    button->addChild(rect("face", 0, 0, 80, 40));
    button->addChild(rect("label", 10, 10, 60, 20));
    listen(*button);
    // Lies above the button at the same place and its child listens, but an invisible parent takes
    // its children out of the search as well.
    auto hiddenParent = container("hiddenParent");
    hiddenParent->addChild(listening("inside", 100, 100, 80, 40));
    hiddenParent->visible = false;
    stage.addChild(button);
    stage.addChild(hiddenParent);
    // The three points fall on the label, on the face beside the label, and to the right of the
    // face, which ends at 180. A container is hit where its children are and nowhere else.
    EXPECT_EQ(pressTarget({120, 120}), "button:press");
    EXPECT_EQ(pressTarget({105, 105}), "button:press");
    EXPECT_EQ(pressTarget({190, 105}), "");  // between children is not a hit
}

TEST_F(PointerTest, AListenerOnTheStageDoesNotBlockThePointer) {
    auto button = listening("button", 0, 0, 100, 100);
    stage.addChild(button);
    stage.addChild(rect("overlay", 0, 0, 1024, 768));  // decoration above everything
    // Makes the stage itself a listener. If it were treated like a listening container, it would
    // take the press through the overlay and the button would never hear it.
    stage.on(PointerEventType::Release, [](const tv::PointerEvent&) {});
    EXPECT_EQ(pressTarget({50, 50}), "button:press");
}

TEST_F(PointerTest, AnObjectScaledToNothingIsNotHit) {
    auto bar = listening("bar", 100, 100, 200, 20);
    // At scale 0 the bar covers no area, so even its own origin at (100, 100) must not hit it.
    bar->scaleX = 0;
    stage.addChild(bar);
    EXPECT_EQ(pressTarget({100, 100}), "");
    EXPECT_EQ(pressTarget({500, 500}), "");
}

TEST_F(PointerTest, AClickIsAPressAndAReleaseOnTheSameObject) {
    auto a = listening("a", 0, 0, 100, 100);
    auto b = listening("b", 200, 0, 100, 100);
    stage.addChild(a);
    stage.addChild(b);
    tap({50, 50});
    EXPECT_EQ(log, (std::vector<std::string>{"a:press", "a:release", "a:click"}));
    log.clear();
    // Pressed on a, released over b: a is told that the pointer left and gets neither release nor
    // click, while b gets a release without a press.
    input.pointerDown({50, 50});
    input.pointerUp({250, 50});
    EXPECT_EQ(log, (std::vector<std::string>{"a:press", "a:leave", "b:release"}));
}

TEST_F(PointerTest, PointerLeaveWhenTheHoveredObjectIsNoLongerTopmost) {
    auto a = listening("a", 0, 0, 100, 100);
    auto b = listening("b", 50, 0, 100, 100);
    stage.addChild(a);
    stage.addChild(b);
    input.pointerMove({10, 10});  // over a, no press needed
    input.pointerMove({20, 20});
    EXPECT_TRUE(log.empty());
    // The point is still within a, which reaches to 100, but b starts at 50 and lies above it.
    // Being covered counts as being left.
    input.pointerMove({60, 10});  // b now covers the point
    EXPECT_EQ(log, std::vector<std::string>{"a:leave"});
    input.pointerMove({400, 400});
    EXPECT_EQ(log, (std::vector<std::string>{"a:leave", "b:leave"}));
    // Nothing is hovered any more, so moving on must not repeat the leave.
    input.pointerMove({500, 500});
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(PointerTest, HandlersAttachAndDetachWhileDispatching) {
    auto button = rect("button", 0, 0, 100, 100);
    stage.addChild(button);
    int second = 0;
    tv::ListenerId secondId = 0;
    // The first handler removes the second during the very press both were waiting for, and the
    // second must no longer run. The release handler it adds is heard by the release of the same
    // tap. secondId is captured by reference because it gets its value afterwards.
    button->on(PointerEventType::Press, [&](const tv::PointerEvent&) {
        button->off(secondId);
        button->on(PointerEventType::Release,
                   [&](const tv::PointerEvent&) { log.push_back("late release"); });
    });
    secondId = button->on(PointerEventType::Press, [&](const tv::PointerEvent&) { ++second; });
    tap({10, 10});
    EXPECT_EQ(second, 0);
    EXPECT_EQ(log, std::vector<std::string>{"late release"});

    button->offAll(PointerEventType::Press);
    button->offAll(PointerEventType::Release);
    EXPECT_FALSE(button->listensTo(PointerEventType::Press));
    log.clear();
    tap({10, 10});  // a detached button does nothing
    EXPECT_TRUE(log.empty());
}

TEST_F(PointerTest, AHandlerMayRemoveItsObjectFromTheStage) {
    auto popup = container("popup");
    auto close = rect("close", 0, 0, 50, 50);
    popup->addChild(close);
    stage.addChild(popup);
    int clicks = 0;
    close->on(PointerEventType::Release,
              [&, raw = popup.get()](const tv::PointerEvent&) { stage.removeChild(raw); });
    close->on(PointerEventType::Click, [&](const tv::PointerEvent&) { ++clicks; });
    // With both shared pointers dropped, the stage is the popup's only owner, so removing it from
    // inside a handler lets go of the object whose event is being handled. The handler captured a
    // raw pointer because a shared one would have kept the popup alive.
    std::weak_ptr<tv::DisplayObject> weak = close;
    popup.reset();
    close.reset();
    tap({10, 10});
    // The button does not outlive the tap: whatever kept it alive during dispatch has let go by
    // now.
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(clicks, 0);  // gone from the stage before the click
}

TEST_F(PointerTest, InputQueuedWithTheRuntimeIsDeliveredByTheNextStep) {
    auto a = listening("a", 0, 0, 100, 100);
    stage.addChild(a);
    runtime.post(tv::PointerInput{tv::PointerInput::Down, {10, 10}});
    runtime.post(tv::PointerInput{tv::PointerInput::Up, {10, 10}});
    // Posting alone does nothing; the events wait until the runtime advances, and a step of 0 ms
    // is enough.
    EXPECT_TRUE(log.empty());
    advance(0);
    EXPECT_EQ(log, (std::vector<std::string>{"a:press", "a:release", "a:click"}));
}

// A dropped file goes to the newest screen that listens and still exists, and to nobody else.
TEST_F(PointerTest, AFileGoesToTheNewestLivingListenerOnly) {
    // The integers are only tokens of life: a listener counts for as long as its token exists, so
    // resetting the token ends it without a call to unlistenFiles.
    auto older = std::make_shared<int>(1), newer = std::make_shared<int>(2);
    input.listenFiles(older, [this](const tv::FileInput& f) { log.push_back("older:" + f.name); });
    tv::FileListenerId id = input.listenFiles(
        newer, [this](const tv::FileInput& f) { log.push_back("newer:" + f.name); });
    runtime.post(tv::FileInput{"a.jpg", {1, 2, 3}});
    advance(0);
    // Taking the newest listener away hands the next file to the older one. The two later files
    // are passed straight to the input, without the runtime's queue.
    input.unlistenFiles(id);
    input.fileArrived({"b.jpg", {}});
    older.reset();
    input.fileArrived({"c.jpg", {}});  // nobody listens: dropped
    EXPECT_EQ(log, (std::vector<std::string>{"newer:a.jpg", "older:b.jpg"}));
}

// A pinch or a wheel's zoom goes the same way, with its point and its factor.
TEST_F(PointerTest, AZoomGoesToTheNewestLivingListenerOnly) {
    auto older = std::make_shared<int>(1), newer = std::make_shared<int>(2);
    // Logs the point's x and the factor in tenths, so 1.5 at x 100 reads "100,15" and the text
    // needs no decimals.
    auto record = [this](const char* who) {
        return [this, who](const tv::ZoomInput& z) {
            log.push_back(std::string(who) + ":" + std::to_string(int(z.stagePoint.x)) + "," +
                          std::to_string(int(z.factor * 10)));
        };
    };
    input.listenZoom(older, record("older"));
    tv::ZoomListenerId id = input.listenZoom(newer, record("newer"));
    runtime.post(tv::ZoomInput{{100, 50}, 1.5});
    advance(0);
    // The older listener takes over once the newer one is gone, and after its own token is reset
    // the last zoom reaches nobody.
    input.unlistenZoom(id);
    input.zoomed({{200, 50}, 0.8});
    older.reset();
    input.zoomed({{300, 50}, 2});  // nobody listens: nothing happens
    EXPECT_EQ(log, (std::vector<std::string>{"newer:100,15", "older:200,8"}));
}

// A tile 60 x 40 dragged inside a screen that is moved and scaled, confined to a rectangle.
class DragTest : public PointerTest {
  protected:
    // At half scale and an offset of 100, a screen x becomes 100 + x / 2 on the stage. The tile at
    // (100, 100) therefore starts at stage (150, 50) and covers 30 x 20 there.
    std::shared_ptr<tv::Container> screen = container("screen", 100, 0);
    std::shared_ptr<tv::RectShape> tile = rect("tile", 100, 100, 60, 40);
    // Given in the screen's units, and it limits the tile's position, not its far edges: at x 400
    // the tile reaches to 460.
    const tv::Rect confine{0, 0, 400, 300};

    void SetUp() override {
        screen->scaleX = screen->scaleY = 0.5;
        stage.addChild(screen);
        screen->addChild(tile);
        tile->on(PointerEventType::Press,
                 [this](const tv::PointerEvent&) { input.startDrag(*tile, confine); });
        tile->on(PointerEventType::Release, [this](const tv::PointerEvent&) {
            log.push_back("release");
            input.stopDrag();
        });
        // Leaving ends the drag just as a release does, and the log keeps the place where the tile
        // was let go.
        tile->on(PointerEventType::Leave, [this](const tv::PointerEvent&) {
            log.push_back("leave at " + std::to_string(int(tile->x)) + "," +
                          std::to_string(int(tile->y)));
            input.stopDrag();
        });
    }
};

TEST_F(DragTest, KeepsTheOffsetAtWhichTheObjectWasGrabbed) {
    input.pointerDown({160, 60});  // tile at stage (150, 50); grabbed 20, 20 into it (screen units)
    EXPECT_EQ(input.dragging(), tile.get());
    // Stage (200, 100) is (200, 200) in the screen's units; less the grip of 20, 20 that puts the
    // tile at (180, 180).
    input.pointerMove({200, 100});
    EXPECT_DOUBLE_EQ(tile->x, 180);
    EXPECT_DOUBLE_EQ(tile->y, 180);
    input.pointerUp({200, 100});
    EXPECT_EQ(input.dragging(), nullptr);
    // The pointer is still over the tile, so there is no leave either; the tile just no longer
    // follows.
    input.pointerMove({205, 95});
    EXPECT_DOUBLE_EQ(tile->x, 180);
    EXPECT_EQ(log, std::vector<std::string>{"release"});
}

TEST_F(DragTest, ConfinesThePositionToTheRectangle) {
    // Pointer (300, 160) is (400, 320) on the screen, less 20 each way gives (380, 300), right on
    // the lower limit. Pointer (50, 10) gives (-120, 0), and x is raised to 0. Pointer (120, 100)
    // gives (20, 180), which needs no limiting.
    struct Case {
        tv::Point pointer;
        double x, y;
    } cases[] = {{{300, 160}, 380, 300}, {{50, 10}, 0, 0}, {{120, 100}, 20, 180}};
    for (auto& c : cases) {
        tile->x = 100, tile->y = 100;
        input.pointerDown({160, 60});
        input.pointerMove(c.pointer);
        EXPECT_DOUBLE_EQ(tile->x, c.x) << c.pointer.x << "," << c.pointer.y;
        EXPECT_DOUBLE_EQ(tile->y, c.y) << c.pointer.x << "," << c.pointer.y;
        // Stopped directly because the release may not reach the tile: held at x 0 it begins at
        // stage x 100, while the pointer is at 50. The next case must start with no drag going on.
        input.stopDrag();
        input.pointerUp(c.pointer);
    }
}

TEST_F(DragTest, ThePointerLeavesTheObjectHeldAtTheEdge) {
    input.pointerDown({160, 60});
    // (275 - 100) * 2 - 20 = 330, still inside the limit; the next move, to 310, gives exactly
    // 400.
    input.pointerMove({275, 60});
    EXPECT_DOUBLE_EQ(tile->x, 330);
    input.pointerMove({310, 60});  // at the edge: x 400, the tile spans stage x 300 to 330
    EXPECT_DOUBLE_EQ(tile->x, 400);
    input.pointerMove({329, 60});  // held at the edge, the pointer still on the tile
    EXPECT_DOUBLE_EQ(tile->x, 400);
    EXPECT_TRUE(log.empty());
    // One unit past the tile's right edge at 330. The tile cannot follow any further, so the
    // pointer has left it, and the leave handler ends the drag.
    input.pointerMove({331, 60});
    EXPECT_EQ(log, std::vector<std::string>{"leave at 400,100"});
    EXPECT_EQ(input.dragging(), nullptr);
    // Coming back does not pick the tile up again; that takes a new press.
    input.pointerMove({200, 60});
    EXPECT_DOUBLE_EQ(tile->x, 400);
}

TEST(Keys, StageListenersHearAPressBeforeTheApplication) {
    auto stage = std::make_shared<tv::Stage>();
    tv::Input input(*stage);
    std::vector<std::string> log;
    tv::KeyListenerId appId = 0;
    // Registered before the stage's listener and still called after it, so the level decides the
    // order and not the time of registration.
    input.listenKeys(tv::KeyLevel::Application,
                     [&](tv::Key k) { log.push_back(std::string("app ") + tv::keyName(k)); });
    // Removes an application listener while the key is being handed round, and that listener must
    // not hear this press any more. appId is captured by reference because it is set further down.
    input.listenKeys(tv::KeyLevel::Stage, [&](tv::Key) {
        log.push_back("stage");
        input.unlistenKeys(appId);
    });
    appId = input.listenKeys(tv::KeyLevel::Application, [&](tv::Key) { log.push_back("removed"); });
    input.keyDown(tv::Key::Back);
    EXPECT_EQ(log, (std::vector<std::string>{"stage", "app back"}));
    EXPECT_EQ(tv::keyFromName("menu"), tv::Key::Menu);
    // An unknown name gives no key at all, not some default one.
    EXPECT_EQ(tv::keyFromName("escape"), std::nullopt);
}

TEST_F(PointerTest, APressFocusesAnEditableBoxAndTypingGoesThere) {
    auto box = std::make_shared<tv::TextBox>("Password", tv::Size{200, 30});
    box->editable = true;
    auto label = std::make_shared<tv::TextBox>("label", tv::Size{200, 30});
    label->y = 50;
    auto button = listening("button", 0, 100, 100, 50);
    stage.addChild(box);
    stage.addChild(label);
    stage.addChild(button);
    std::vector<bool> keyboard;
    // Records each request to show or hide the keyboard, so the check further down also shows that
    // none is repeated.
    input.onTextInputWanted = [&](bool on) { keyboard.push_back(on); };

    tap({10, 10});
    EXPECT_EQ(input.focused(), box.get());
    EXPECT_TRUE(box->focused());
    // Typing and backspace share the queue and keep their order: "ab", then "a", then "ac".
    runtime.post(tv::TextInput{"ab"});
    runtime.post(tv::BackspaceInput{});
    runtime.post(tv::TextInput{"c"});
    advance(0);
    EXPECT_EQ(box->text(), "ac");

    tap({10, 60});  // a display-only box takes no focus and is transparent
    EXPECT_EQ(input.focused(), box.get());
    // Pressing something else that listens takes the focus away, and text typed afterwards goes
    // nowhere.
    tap({10, 110});
    EXPECT_EQ(input.focused(), nullptr);
    EXPECT_FALSE(box->focused());
    input.typeText("x");
    EXPECT_EQ(box->text(), "ac");
    // One request to show and one to hide: the tap on the label in between changed nothing and so
    // asked for nothing.
    EXPECT_EQ(keyboard, (std::vector<bool>{true, false}));

    // Focus can also be set without a press. Taking the box off the stage has to clear it, or the
    // input would keep pointing at a box that is no longer shown.
    input.focus(box.get());
    stage.removeChild(box.get());
    EXPECT_EQ(input.focused(), nullptr);  // a box off the stage takes no typing
    input.typeText("x");
    EXPECT_EQ(box->text(), "ac");
}

}  // namespace

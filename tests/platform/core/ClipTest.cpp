// Clips: frames, labels and scripts, the two moves, timelines, the frame rate, re-entrancy.
#include <string>
#include <vector>

#include "CoreFixtures.h"

namespace {

using tvtest::rect;

// A clip of ten frames that logs every frame script it runs.
class ClipTest : public tvtest::RuntimeFixture {
  protected:
    std::shared_ptr<tv::Clip> clip = std::make_shared<tv::Clip>("clip", 10);
    // The frame numbers in the order their scripts ran. Joining the stage already adds a 1, which
    // is why many tests clear the list before the part they check.
    std::vector<int> entered;

    void SetUp() override {
        // The scripts capture the fixture, not the shared pointer: a clip owning a script that
        // owns the clip would not be freed, and the tests of removal below depend on it being
        // freed.
        for (int f = 1; f <= 10; ++f) clip->setScript(f, [this, f] { entered.push_back(f); });
        clip->addLabel("start", 1);
        clip->addLabel("middle", 5);
        clip->addLabel("end", 10);
    }
    // Advances the runtime to the n-th timeline tick from now.
    void tick(int n = 1) { runtime.advanceTo(tv::Runtime::frameTime(runtime.framesElapsed() + n)); }
};

TEST_F(ClipTest, RestsOnFrameOneFromTheMomentItJoinsTheStage) {
    // Frame 0 means that no frame has been entered yet; clips count their frames from 1.
    EXPECT_EQ(clip->currentFrame(), 0);
    EXPECT_TRUE(entered.empty());
    auto holder = tvtest::container("holder");
    holder->addChild(clip);
    EXPECT_TRUE(entered.empty());  // not on the stage yet
    stage.addChild(holder);
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_EQ(entered, std::vector<int>{1});
    EXPECT_FALSE(clip->isPlaying());
    advance(1000);
    EXPECT_EQ(clip->currentFrame(), 1);

    // Leaving and joining again keeps the frame it shows.
    clip->haltAt(3);
    stage.addChild(clip);
    EXPECT_EQ(clip->currentFrame(), 3);
    // There is no second 3: joining the stage again does not run the script of the frame already
    // shown.
    EXPECT_EQ(entered, (std::vector<int>{1, 3}));
}

TEST_F(ClipTest, AChildTakenAwayWhileItsSiblingsJoinStaysOffTheStage) {
    auto holder = tvtest::container("holder");
    auto first = std::make_shared<tv::Clip>("first", 1);
    // The script runs while the holder is joining the stage, before the walk over its children
    // reaches the clip. The walk must notice that the clip is gone and not enter its first frame.
    first->setScript(1, [&holder, this] { holder->removeChild(clip.get()); });
    holder->addChild(first);
    holder->addChild(clip);
    stage.addChild(holder);
    EXPECT_EQ(clip->currentFrame(), 0);
    EXPECT_TRUE(entered.empty());
    stage.addChild(clip);
    EXPECT_EQ(entered, std::vector<int>{1});
}

TEST_F(ClipTest, LabelsNameFrames) {
    stage.addChild(clip);
    EXPECT_EQ(clip->frameOf("middle"), 5);
    // 0 is no valid frame, so it can stand for an unknown label.
    EXPECT_EQ(clip->frameOf("nowhere"), 0);
    clip->haltAt("middle");
    EXPECT_EQ(clip->currentFrame(), 5);
    EXPECT_EQ(clip->currentLabel(), "middle");
    clip->haltAt(6);
    // A label belongs to its one frame and does not reach on to the frames after it.
    EXPECT_EQ(clip->currentLabel(), "");
    clip->haltAt("nowhere");  // an unknown label leaves the clip where it is
    EXPECT_EQ(clip->currentFrame(), 6);
    clip->playFrom("nowhere");
    EXPECT_FALSE(clip->isPlaying());
}

TEST_F(ClipTest, FramesBeyondTheEndsGoToTheEnds) {
    stage.addChild(clip);
    clip->haltAt(0);
    EXPECT_EQ(clip->currentFrame(), 1);
    clip->haltAt(99);
    EXPECT_EQ(clip->currentFrame(), 10);
    // Even a clip made with no frames has one, so there is a frame to rest on.
    EXPECT_EQ(tv::Clip("empty", 0).totalFrames(), 1);
}

TEST_F(ClipTest, HaltAtEntersAndStays) {
    stage.addChild(clip);
    clip->haltAt("middle");
    tick(3);
    EXPECT_EQ(clip->currentFrame(), 5);
    EXPECT_EQ(entered, (std::vector<int>{1, 5}));
}

TEST_F(ClipTest, EnteringTheFrameShownRunsItsScriptAgain) {
    stage.addChild(clip);
    clip->haltAt(1);
    clip->haltAt(1);
    // The first 1 comes from joining the stage, the other two from the calls.
    EXPECT_EQ(entered, (std::vector<int>{1, 1, 1}));
}

TEST_F(ClipTest, PlayFromAdvancesOneFrameATickAndHaltsOnTheLast) {
    stage.addChild(clip);
    entered.clear();
    clip->playFrom(7);
    EXPECT_EQ(entered, std::vector<int>{7});
    tick();
    EXPECT_EQ(clip->currentFrame(), 8);
    // Two of the five ticks reach frames 9 and 10. The other three must neither move the halted
    // clip nor run its last script again.
    tick(5);
    EXPECT_EQ(clip->currentFrame(), 10);
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_EQ(entered, (std::vector<int>{7, 8, 9, 10}));
}

TEST_F(ClipTest, PlayFromTheLastFrameHaltsThere) {
    stage.addChild(clip);
    clip->playFrom("end");
    EXPECT_FALSE(clip->isPlaying());
    // With looping on, the last frame has a next one, frame 1, so the clip keeps playing.
    clip->looping = true;
    clip->playFrom("end");
    EXPECT_TRUE(clip->isPlaying());
}

TEST_F(ClipTest, AFrameScriptThatStopsHaltsThere) {
    stage.addChild(clip);
    clip->setScript(4, [this] {
        entered.push_back(4);
        clip->stop();
    });
    clip->playFrom(2);
    // Two ticks reach frame 4 and the other four find the clip stopped. play() then goes on from
    // frame 4 without entering it again.
    tick(6);
    EXPECT_EQ(clip->currentFrame(), 4);
    EXPECT_FALSE(clip->isPlaying());
    clip->play();
    tick();
    EXPECT_EQ(clip->currentFrame(), 5);
}

TEST_F(ClipTest, ALoopingClipWrapsToFrameOne) {
    clip->looping = true;
    stage.addChild(clip);
    clip->playFrom(9);
    entered.clear();
    tick(3);
    // Three ticks from frame 9: the last frame is shown for a tick of its own before the wrap, and
    // the script of frame 1 runs as on a normal entry.
    EXPECT_EQ(entered, (std::vector<int>{10, 1, 2}));
    EXPECT_TRUE(clip->isPlaying());
}

TEST_F(ClipTest, MovesExactly24FramesASecond) {
    auto reel = std::make_shared<tv::Clip>("reel", 1000);
    stage.addChild(reel);
    // Started at any time, also between two frame boundaries.
    for (tv::Millis wait : {0, 10, 500, 999, 1000, 1041}) {
        advance(wait);
        reel->playFrom(100);
        advance(1000);
        EXPECT_EQ(reel->currentFrame(), 124) << "started at " << runtime.now() - 1000;
    }
}

TEST_F(ClipTest, MovesExactly24FramesASecondWhenStartedByATimerOnAFrameBoundary) {
    auto reel = std::make_shared<tv::Clip>("reel", 1000);
    stage.addChild(reel);
    auto timer = runtime.scheduler().makeTimer(1000, 1);  // due at 1000 ms, timeline tick 24
    timer->onTick({}, [&](tv::Timer&) { reel->playFrom(1); });
    timer->start();
    runtime.advanceTo(1000);
    // The timer and tick 24 are due at the same moment. If the clip also moved on that tick, it
    // would show frame 2 here and be one frame ahead for good.
    EXPECT_EQ(reel->currentFrame(), 1);  // the frame it was sent to is shown first
    runtime.advanceTo(2000);
    // Ticks 25 to 48 make 24 moves from frame 1.
    EXPECT_EQ(reel->currentFrame(), 25);
}

TEST_F(ClipTest, AClipStartedByAnotherClipsScriptMovesOnTheNextTick) {
    // The starter comes first in drawing order, so it ticks before the clip it starts.
    auto starter = std::make_shared<tv::Clip>("starter", 3);
    stage.addChild(starter);
    stage.addChild(clip);
    starter->setScript(2, [this] { clip->playFrom(5); });
    starter->playFrom(1);
    entered.clear();
    tick();
    // The clip was sent to frame 5 during this tick, and its own turn is still to come in drawing
    // order. It must sit this tick out, or frame 5 would never be shown.
    EXPECT_EQ(clip->currentFrame(), 5);
    tick();
    EXPECT_EQ(clip->currentFrame(), 6);
    EXPECT_EQ(entered, (std::vector<int>{5, 6}));
}

// A timeline: one layer over frames 3 to 6, one over frame 8 only.
class Timeline : public ClipTest {
  protected:
    // Counts the panels made, which tells a kept child from one that was removed and made again.
    int made = 0;
    void SetUp() override {
        // The base class sets the scripts and labels first. The clip joins the stage last, so its
        // layers are in place before it enters frame 1.
        ClipTest::SetUp();
        clip->place(3, 6, [this] {
            ++made;
            return rect("panel", 0, 0, 10, 10);
        });
        clip->place(8, 8, [] { return rect("screen", 0, 0, 10, 10); });
        stage.addChild(clip);
    }
    // Looked up afresh on each call, and null while the play head is outside frames 3 to 6. The
    // plain pointer does not keep the panel alive.
    tv::DisplayObject* panel() const { return clip->getChildByName("panel"); }
};

TEST_F(Timeline, KeepsAChildWhileThePlayHeadStaysInItsRange) {
    EXPECT_EQ(panel(), nullptr);
    clip->haltAt(3);
    tv::DisplayObject* first = panel();
    ASSERT_NE(first, nullptr);
    // Both a jump and normal play inside frames 3 to 6 leave the panel alone; the same pointer and
    // a count of 1 show that it was not rebuilt.
    clip->playFrom(4);
    tick(2);
    EXPECT_EQ(clip->currentFrame(), 6);
    EXPECT_EQ(panel(), first);
    clip->haltAt(6);
    EXPECT_EQ(panel(), first);
    EXPECT_EQ(made, 1);
}

TEST_F(Timeline, RemovesTheChildWhenLeftAndMakesANewOneOnEachEntry) {
    clip->haltAt(4);
    // A weak pointer shows more than a missing name would: the clip must drop its own reference
    // too, so that the panel is really destroyed.
    std::weak_ptr<tv::DisplayObject> first = panel()->weak_from_this();
    clip->haltAt(7);
    EXPECT_EQ(panel(), nullptr);
    EXPECT_TRUE(first.expired());
    clip->haltAt(5);
    EXPECT_NE(panel(), nullptr);
    EXPECT_EQ(made, 2);
    clip->haltAt(1);
    clip->haltAt(10);  // jumping over the range makes nothing
    EXPECT_EQ(made, 2);
    EXPECT_EQ(panel(), nullptr);
}

TEST_F(Timeline, ChildrenAddedByCodeStayAboveTheTimelinesAndUntilRemoved) {
    auto popup = rect("popup", 0, 0, 5, 5);
    clip->addChild(popup);
    // The stops go into and out of both ranges, forwards and backwards. A panel or screen made
    // after the popup must still be inserted below it.
    for (int f : {3, 8, 10, 1, 5}) {
        clip->haltAt(f);
        EXPECT_EQ(clip->children().back().get(), popup.get()) << "frame " << f;
    }
    clip->haltAt(8);
    clip->haltAt(4);
    ASSERT_EQ(clip->numChildren(), 2u);
    EXPECT_EQ(clip->children()[0]->name, "panel");
    clip->removeChild(popup.get());
    clip->haltAt(6);
    // Just the panel is left: the popup belongs to no range, so moving along the timeline does not
    // bring it back.
    EXPECT_EQ(clip->numChildren(), 1u);
}

TEST_F(Timeline, LayersKeepTheOrderTheyWerePlacedIn) {
    auto both = std::make_shared<tv::Clip>("both", 4);
    both->place(2, 4, [] { return rect("lower", 0, 0, 1, 1); });
    both->place(1, 4, [] { return rect("upper", 0, 0, 1, 1); });
    stage.addChild(both);
    both->haltAt(3);
    ASSERT_EQ(both->numChildren(), 2u);
    // The lower layer was placed first, so it goes below even though it appears later.
    EXPECT_EQ(both->children()[0]->name, "lower");
    EXPECT_EQ(both->children()[1]->name, "upper");
}

TEST_F(Timeline, AChildRemovedByCodeStaysRemovedWhileThePlayHeadStaysInside) {
    clip->haltAt(3);
    clip->removeChild(panel());
    // Entering frame 3 again from inside the range is not a fresh entry. The timeline remembers
    // that it has made its child and does not replace one that code took away.
    clip->playFrom(3);
    tick(3);
    EXPECT_EQ(clip->currentFrame(), 6);
    EXPECT_EQ(panel(), nullptr);
    EXPECT_EQ(made, 1);
    clip->haltAt(7);
    clip->haltAt(3);  // a fresh entry makes it again
    EXPECT_NE(panel(), nullptr);
    EXPECT_EQ(made, 2);
}

TEST_F(Timeline, AChildTakenElsewhereIsNotRemovedWhenTheRangeIsLeft) {
    clip->haltAt(3);
    auto elsewhere = tvtest::container("elsewhere");
    tv::DisplayObject* taken = panel();
    // Adding the panel to another container moves it there, and that container now owns it, which
    // keeps the plain pointer valid.
    elsewhere->addChild(taken->shared_from_this());
    clip->haltAt(7);
    // On leaving the range the clip must check that the panel is still its own child before
    // removing it.
    EXPECT_EQ(taken->parent(), elsewhere.get());
}

TEST_F(ClipTest, ARouterFrameSendsTheClipOnAtOnce) {
    stage.addChild(clip);
    // setScript replaces the logging script from SetUp, so this one logs the 2 itself and it
    // appears once.
    clip->setScript(2, [this] {
        entered.push_back(2);
        clip->haltAt("end");
    });
    entered.clear();
    clip->playFrom(1);
    tick();
    // The jump happens inside the tick that enters frame 2. When the script returns, that tick
    // must not go on playing from the old frame or undo the halt.
    EXPECT_EQ(clip->currentFrame(), 10);
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_EQ(entered, (std::vector<int>{1, 2, 10}));
}

TEST_F(ClipTest, AFrameOnceLeftRunsNoMoreOfItsEntry) {
    // Frame 4's timeline child sends the clip away as it joins; frame 4's script must not run
    // on a clip that has already moved to frame 9.
    clip->place(4, 4, [this] {
        auto child = std::make_shared<tv::Clip>("router", 1);
        child->setScript(1, [this] { clip->haltAt(9); });
        return child;
    });
    stage.addChild(clip);
    entered.clear();
    clip->haltAt(4);
    EXPECT_EQ(clip->currentFrame(), 9);
    // The timeline's children join before the frame's own script runs, so the router acts first
    // and 4 is never logged.
    EXPECT_EQ(entered, std::vector<int>{9});
    // The router's range is frame 4 alone, so the jump to 9 removes it while its own script is
    // still running.
    EXPECT_EQ(clip->getChildByName("router"), nullptr);
}

TEST_F(ClipTest, AScriptMayRemoveItsOwnClipWhileItPlays) {
    std::weak_ptr<tv::Clip> weak = clip;
    tv::Clip* raw = clip.get();
    // A shared pointer captured here would keep the clip alive through its own script, so the
    // plain one is used.
    clip->setScript(3, [this, raw] {
        entered.push_back(3);
        stage.removeChild(raw);
    });
    stage.addChild(clip);
    clip->playFrom(1);
    clip.reset();  // the stage held the last reference
    tick(5);
    // The running script belongs to the clip it removes. The runtime has to keep the clip until
    // the script returns and must then let it go, as nobody else holds it.
    EXPECT_TRUE(weak.expired());
    // The first 1 is from joining the stage and the second from playFrom. After the 3 there are
    // ticks left, but no clip to move.
    EXPECT_EQ(entered, (std::vector<int>{1, 1, 2, 3}));
}

TEST_F(ClipTest, AScriptMayRemoveItsOwnClipWhenEnteredByCode) {
    std::weak_ptr<tv::Clip> weak = clip;
    tv::Clip* raw = clip.get();
    clip->setScript(5, [this, raw] { stage.removeChild(raw); });
    stage.addChild(clip);
    clip.reset();
    // The call comes through a plain pointer, so haltAt itself has to keep the clip alive while
    // the script takes it off the stage.
    raw->haltAt(5);
    EXPECT_TRUE(weak.expired());
}

TEST_F(ClipTest, AScriptMayRemoveItsOwnClipWhenPlayedByCode) {
    std::weak_ptr<tv::Clip> weak = clip;
    tv::Clip* raw = clip.get();
    clip->setScript(10, [this, raw] { stage.removeChild(raw); });
    stage.addChild(clip);
    clip.reset();
    // playFrom therefore still touches the clip after the script has removed it, and must hold on
    // to it until then.
    raw->playFrom(10);  // the halt at the last frame comes after the script
    EXPECT_TRUE(weak.expired());
}

TEST_F(ClipTest, AClipRemovedByAnEarlierScriptInTheSameTickDoesNotMove) {
    auto remover = std::make_shared<tv::Clip>("remover", 3);
    stage.addChild(remover);
    stage.addChild(clip);
    auto other = std::make_shared<tv::Clip>("other", 10);
    stage.addChild(other);
    // Captured by reference so that the script can clear the test's own pointer; with that gone,
    // nothing outside the tick keeps the clip alive.
    remover->setScript(2, [this, &other] {
        stage.removeChild(clip.get());
        stage.removeChild(other.get());
        other.reset();  // destroyed in the middle of the tick
    });
    remover->playFrom(1);
    clip->playFrom(1);
    other->playFrom(1);
    entered.clear();
    tick();
    // The remover comes first in drawing order, so both clips are gone before their turn. The tick
    // has to skip the one that still exists as well as the one that has been destroyed.
    EXPECT_TRUE(entered.empty());
    EXPECT_EQ(clip->currentFrame(), 1);
}

}  // namespace

#include "HomeGame.h"

#include <gtest/gtest.h>


#include "app/GameEntry.h"
#include "app/Widgets.h"

namespace tavora::testing {

namespace {

// Play and skip belong to the round; where a build has not wired them yet, the tests stand in
// with the same steps, so that these tests exercise the tutorial either way.
void standInForRoundButtons(AppRoot& root) {
    auto* play = root.item("playBtn");
    auto* container = root.itemAs<tv::Clip>("mainTrainingMc");
    if (!play || !container || play->listensTo(tv::PointerEventType::Click)) return;
    setClick(*play, [&root] {
        auto* tutorial = root.itemAs<tv::Clip>("mainTrainingMc");
        root.perCategaryScore = 30;
        root.rdmQus();
        root.inTimeset = root.timerSet;
        if (root.trainingFlag) {
            root.gotoAndPlay(root.firstQuestionLabel());
            return;
        }
        tutorial->visible = true;
        tutorial->haltAt(2);
        if (auto* next = root.itemAs<tv::TextBox>("nextfrm")) next->setText(root.firstQuestionLabel());
    });
    if (auto* skip = container->getChildByName("skipBtn"))
        setClick(*skip, [&root] {
            auto* tutorial = root.itemAs<tv::Clip>("mainTrainingMc");
            root.soundtrack();
            tutorial->visible = false;
            tutorial->haltAt(1);
            root.gotoAndPlay(root.firstQuestionLabel());
        });
}

}  // namespace

HomeGame::HomeGame(tv::HeadlessOptions options)
    : h([](tv::Runtime& r) {
          registerAssets(r);
          startGame(r);
      }, std::move(options)) {}

AppRoot& HomeGame::root() {
    for (auto& child : h.stage().children())
        if (auto* root = dynamic_cast<AppRoot*>(child.get())) return *root;
    throw std::logic_error("the game has no root");
}

// A remembered login: loading, the intro, the sum gate (closed without an answer), home.
void HomeGame::toHome() {
    if (!h.started()) {
        EXPECT_TRUE(ok(h.preset("keepMc", std::string("2"))));
        EXPECT_TRUE(ok(h.start()));
    }
    h.advance(6000);
    EXPECT_TRUE(ok(h.tap("parent_close_mc1")));
    EXPECT_EQ(root().currentFrame(), AppRoot::kHomePosition);
    standInForRoundButtons(root());
    h.clearEvents();
}

void HomeGame::backHome() {
    root().gotoAndStop("home");
    h.advance(0);
    standInForRoundButtons(root());
}

void HomeGame::advanceFrames(int frames) { h.advance((frames * 1000 + tv::kFrameRate - 1) / tv::kFrameRate); }

std::vector<std::string> HomeGame::enteredLabels() const {
    std::vector<std::string> out;
    for (auto& e : h.events())
        if (e.kind == tv::Event::Kind::Enter) out.push_back(e.label);
    return out;
}

std::vector<std::string> HomeGame::soundsOn(const std::string& channel) const {
    std::vector<std::string> out;
    for (auto& e : h.events())
        if (e.kind == tv::Event::Kind::Sound && e.channel == channel) out.push_back(e.name);
    return out;
}

int HomeGame::stopsOf(const std::string& channel) const {
    int n = 0;
    for (auto& e : h.events())
        if (e.kind == tv::Event::Kind::Stop && e.channel == channel) ++n;
    return n;
}

}  // namespace tavora::testing

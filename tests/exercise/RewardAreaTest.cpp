// The rewards play clear of what the sentence is about: the reward area, and every drawn part of
// all 30 answer animations at every frame, against the picture's subject boxes.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "exercise/AnswerAnimations.h"
#include "exercise/QuestionCatalogue.h"
#include "exercise/RewardArea.h"
#include "tests/exercise/RoundHarness.h"

namespace tavora::testing {
namespace {

std::string text(const tv::Rect& r) {
    std::ostringstream out;
    out << "(" << r.x << ", " << r.y << ", " << r.w << " x " << r.h << ")";
    return out.str();
}

tv::Rect stageBox(const Rect& r) {
    return {double(r.x), double(r.y), double(r.width), double(r.height)};
}

TEST(RewardArea, TheRoomiestRectangleClearOfEverySubject) {
    const tv::Rect& p = kScenePicture;
    const struct {
        const char* what;
        std::vector<Rect> subjects;
        tv::Rect area;
    } cases[] = {
        {"no subject: the whole picture", {}, p},
        {"a subject off the picture", {{0, 400, 50, 50}}, p},
        // Left of it 224 x 300, right of it 280 x 300, above and below narrow bands.
        {"one in the middle: the wider side", {{400, 150, 100, 100}}, {508, 56, 280, 300}},
        // A band 620 x 142 above beats columns under 142 wide.
        {"low and wide: the band above", {{180, 206, 600, 140}}, {168, 56, 620, 142}},
        {"two apart: the gap between them",
         {{168, 56, 100, 300}, {688, 56, 100, 300}},
         {276, 56, 404, 300}},
        {"the picture covered: no room", {{160, 50, 640, 320}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const tv::Rect area = rewardArea(c.subjects);
        EXPECT_EQ(text(area), text(c.area));
        for (const Rect& s : c.subjects) EXPECT_FALSE(area.intersects(stageBox(s)));
    }
}

// What a part of the animation draws on the stage: its box, cut to the mask over it.
struct Drawn {
    std::string name;
    tv::Rect box;
};

void collect(const tv::DisplayObject& object, double alpha, std::optional<tv::Rect> window,
             std::vector<Drawn>& out) {
    if (!object.visible || alpha * object.alpha <= 0) return;
    alpha *= object.alpha;
    const auto* container = dynamic_cast<const tv::Container*>(&object);
    if (!container) {
        tv::Rect box = object.boundsIn(nullptr);
        if (window) box = box.intersected(*window);
        if (!box.empty()) out.push_back({object.name, box});
        return;
    }
    if (const tv::DisplayObject* mask = container->mask())
        window = window ? window->intersected(mask->boundsIn(nullptr)) : mask->boundsIn(nullptr);
    for (const auto& child : container->children())
        if (child.get() != container->mask()) collect(*child, alpha, window, out);
}

// Every frame of every question's reward, as the real game plays it.
TEST(RewardArea, EveryRewardKeepsOffTheSubjectAtEveryFrame) {
    for (int n = 1; n <= kQuestionCount; ++n) {
        SCOPED_TRACE("question " + std::to_string(n));
        RoundHarness r;
        QuestionScreen& s = r.enter(n);
        auto* animation =
            dynamic_cast<AnswerAnimation*>(s.getChildByName("Q" + std::to_string(n) + "_Ani"));
        ASSERT_NE(animation, nullptr);
        // Held here: at the hand-over the next screen replaces this one and its reward.
        const std::shared_ptr<tv::DisplayObject> held = animation->shared_from_this();
        EXPECT_FALSE(animation->area().empty());
        const std::vector<Rect>& subjects = s.data().subjects;
        ASSERT_FALSE(subjects.empty());
        r.answerRight();
        int frames = 0, framesDrawn = 0, last = 0;
        for (int ms = 0; ms < 10000 && r.question() == n; ms += 5) {
            if (animation->currentFrame() != last) {
                last = animation->currentFrame();
                ++frames;
                std::vector<Drawn> drawn;
                collect(*animation, 1, std::nullopt, drawn);
                framesDrawn += drawn.empty() ? 0 : 1;
                for (const Drawn& d : drawn)
                    for (const Rect& subject : subjects)
                        EXPECT_FALSE(d.box.intersects(stageBox(subject)))
                            << "frame " << last << ": " << d.name << " " << text(d.box) << " over "
                            << text(stageBox(subject));
            }
            r.h.advance(5);
        }
        // Frames 2 to the one before the hand-over: at the hand-over the next screen is up.
        EXPECT_EQ(frames, handOverFrame(animation->kind()) - 2);
        EXPECT_GE(framesDrawn, frames - 2) << "the reward hardly shows";
    }
}

}  // namespace
}  // namespace tavora::testing

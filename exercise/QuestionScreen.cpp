/*
 * Builds a question's display tree, starts its play and registers the factories that make such
 * screens by name. The constructor creates the children once from the question data, and the
 * script on frame 1 runs setUp, which resets the counts and starts the clock. Tiles and slots are
 * kept in position order, so the 1-based lookups here serve the dragging and the reveal alike. The
 * screen holds its data by reference, so that data must outlive it.
 */
#include "exercise/QuestionScreen.h"

#include "app/AppRoot.h"
#include "exercise/AnswerAnimations.h"
#include "exercise/AnswerClock.h"
#include "exercise/QuestionCatalogue.h"
#include "exercise/RewardArea.h"
#include "exercise/SentenceClip.h"
#include "own/OwnQuestionArt.h"
#include "own/OwnRound.h"
#include "own/OwnVoice.h"
#include "platform/core/Runtime.h"

namespace tavora {

namespace {

constexpr double kSceneX = 168, kSceneY = 56;

}  // namespace

// The data is stored as a reference, not copied. build runs before the script is set because setUp
// needs the tiles in place.
QuestionScreen::QuestionScreen(AppRoot& root, const QuestionData& data)
    : tv::Clip("QUS" + std::to_string(data.number), 1), root_(root), data_(data) {
    build();
    setScript(1, [this] { setUp(); });
}

void QuestionScreen::build() {
    auto& assets = root_.runtime.assets();
    const int n = data_.number;
    const bool own = data_.ownSentence;  // a family's sentence: no art made for it at build time
    addChild(assets.bitmap("bg_question"));
    tv::DisplayPtr scene = own ? makeOwnScene(root_, n) : assets.bitmap(data_.scene, "scene");
    scene->x = kSceneX;
    scene->y = kSceneY;
    addChild(scene);
    for (const SlotData& s : data_.slots) {
        tv::DisplayPtr slot = own ? makeOwnSlot(s) : assets.bitmap(s.name, s.name);
        slot->x = s.x;
        slot->y = s.y;
        slots_.push_back(addChild(slot));
    }
    auto sentence =
        own ? makeOwnSentenceClip(root_, n) : assets.makeAs<tv::Clip>("sentS" + std::to_string(n));
    // The clip may be missing; sentence_ then stays null, and code using it has to allow for that.
    if (sentence) {
        sentence->name = "s" + std::to_string(n);
        sentence_ = static_cast<tv::Clip*>(addChild(sentence));
    }
    for (const TileData& t : data_.tiles) {
        tv::DisplayPtr tile = own ? makeOwnTile(t) : assets.bitmap(t.name, t.name);
        tile->x = t.x;
        tile->y = t.y;
        tiles_.push_back(addChild(tile));
    }
    if (root_.speakerFlag) addSpeaker();
    // If no animation of this class is made, animation_ stays null. Otherwise its area is set
    // before it joins the screen, computed from the subjects so that the reward keeps clear of
    // them.
    if (auto animation =
            assets.makeAs<AnswerAnimation>(answerAnimationClass(data_.animationKind))) {
        animation->name = "Q" + std::to_string(n) + "_Ani";
        animation->playIn(rewardArea(data_.subjects));
        animation_ = static_cast<AnswerAnimation*>(addChild(animation));
    }
}

// Puts the question into its starting state. The counts, the clock face and the pair are reset
// before the tiles get their handlers and the timer starts, so neither a drop nor a tick meets old
// values.
void QuestionScreen::setUp() {
    ended_ = false;
    dropCount = 0;
    counter = 0;
    objNumber = static_cast<int>(tiles_.size());
    resetClockFace(root_);
    if (data_.hasInterchangeablePair())
        pair.reset(data_.interchangeablePair.first, data_.interchangeablePair.second);
    for (tv::DisplayObject* tile : tiles_) attachHandlers(*tile);
    SetTimer();
}

// Positions count from 1, so tile(1) is tiles_[0]. Zero, negative and too large positions give
// nullptr.
tv::DisplayObject* QuestionScreen::tile(int position) const {
    return position >= 1 && position <= static_cast<int>(tiles_.size()) ? tiles_[position - 1]
                                                                        : nullptr;
}

tv::DisplayObject* QuestionScreen::slot(int position) const {
    return position >= 1 && position <= static_cast<int>(slots_.size()) ? slots_[position - 1]
                                                                        : nullptr;
}

// Tiles and slots end in their position, one digit: "Qus103" is tile 3 of question 10.
int QuestionScreen::positionOf(const tv::DisplayObject& item) const {
    const std::string& name = item.name;
    // Subtracting '0' turns the last character into its value, '3' into 3. An empty name gives 0,
    // which is no valid position.
    return name.empty() ? 0 : name.back() - '0';
}

void registerQuestionScreens(AppRoot& root, tv::AssetLibrary& assets) {
    for (int n = 1; n <= kQuestionCount; ++n) {
        // The factory captures n by value but root by reference, so root must outlive the
        // registration. The question is looked up when a screen is made, not here, so each new
        // screen gets the data in force at that moment.
        assets.registerClass("QUS" + std::to_string(n), [&root, n]() -> tv::DisplayPtr {
            const QuestionData* data = roundQuestion(root, n);
            if (!data) return nullptr;
            auto screen = std::make_shared<QuestionScreen>(root, *data);
            // An own sentence's data lives in the round's table: the screen keeps it alive.
            if (data->ownSentence) screen->keepAlive(root.ownRound);
            return screen;
        });
        registerSentenceClip(root, assets, n);
    }
    registerClockFace(root, assets);
}

}  // namespace tavora

/*
 * Plays three demonstrations in turn and then sends the root on to a question. The container's
 * frames 1 to 4 stand for no part and for parts one to three, and the script of each frame calls
 * startPart(), which rewinds and hides the other parts and starts its own. While a part plays, the
 * script of each frame asks its DemoPlan for a pose and show() draws it. On its last frame
 * handOn() moves the container to the next part's frame or, after the third, moves the root.
 */
#include "session/Training.h"

#include <algorithm>
#include <cstdio>

#include "app/AppRoot.h"
#include "app/Widgets.h"
#include "exercise/QuestionCatalogue.h"
#include "platform/core/Stage.h"
#include "session/PanelParts.h"

namespace tavora {

namespace {

// Where the question screens put their picture; the demonstrations use the same board.
constexpr tv::Rect kScene{168, 56, 620, 300};
constexpr tv::Size kHandSize{96, 140};
constexpr tv::Point kFingertip{20, 8};  // in the hand picture
constexpr double kPressedScale = 0.92;
constexpr double kLiftedScale = 1.08;
constexpr double kReadScale = 1.12;
constexpr tv::Rect kSkip{828, 40, 180, 76};
constexpr tv::Rect kCheer{212, 634, 400, 80};

const tv::Color kDotOn = tv::Color::rgb(0xFFA94D);
const tv::Color kDotOff = tv::Color::rgb(0xE6E1F2);

std::string trainingClass(int part) { return "trainingMc" + std::to_string(part); }

// Scales an object about its centre (it is laid out by its top-left corner).
void scaleAboutCentre(tv::DisplayObject& o, double left, double top, tv::Size size, double scale) {
    o.scaleX = o.scaleY = scale;
    o.x = left - size.w * (scale - 1) / 2;
    o.y = top - size.h * (scale - 1) / 2;
}

}  // namespace

std::vector<QuestionData> loadTrainingBoards() {
    auto demos = parseDemos(embeddedQuestionsXml());
    if (!demos) {
        // Not fatal: with an empty list each part gets a null board and plays without tiles or
        // slots.
        std::fprintf(stderr, "tutorial: the demonstration boards could not be read\n");
        return {};
    }
    return *demos;
}

// --- one demonstration
// ----------------------------------------------------------------------------

TrainingClip::TrainingClip(AppRoot& root, const tv::AssetLibrary& assets, int part,
                           const QuestionData* board)
    : tv::Clip(trainingClass(part), kFrames[part - 1]), root_(root), part_(part) {
    // Without a board the picture's name is worked out from the part: part 1 uses "scene31".
    std::string scene = board ? board->scene : "scene" + std::to_string(30 + part);
    addChild(picture(assets, scene, "scene", kScene));
    if (board) {
        for (const SlotData& s : board->slots) slots_.push_back(makeSlot(assets, s));
        for (const TileData& t : board->tiles) {
            tiles_.push_back(makeWordTile(assets, t));
            // Kept at the same index as the tile in tiles_, since show() needs the unscaled size
            // to centre the scaling.
            tileSizes_.push_back({double(t.width), double(t.height)});
        }
        // Slots go in before tiles, so that a tile placed on a slot is drawn over it.
        for (auto& s : slots_) addChild(s);
        for (auto& t : tiles_) addChild(t);
        plan_.emplace(*board, totalFrames(), kLeadIn[part - 1]);
    }
    cheer_ = std::make_shared<tv::Container>("cheer");
    cheer_->addChild(picture(assets, "stars_full", "stars", {0, 0, kCheer.w, kCheer.h}));
    addChild(cheer_);
    hand_ = picture(assets, "hand_pointer", "hand_pointer", {0, 0, kHandSize.w, kHandSize.h});
    addChild(hand_);

    // `f` is captured by value, so each script keeps its own frame number. Frame 1 stops the clip,
    // which is why a part has to be started from a later frame.
    for (int f = 1; f <= totalFrames(); ++f) {
        setScript(f, [this, f] {
            if (f == 1) stop();
            DemoPose pose = plan_ ? plan_->poseAt(f) : DemoPose{};
            if (!plan_ && f > 1)
                pose.handAlpha = 1;  // no board: the hand still waves over the picture
            show(pose);
            // The clip names run from "SntS31" for the first part to "SntS33" for the third.
            if (f == DemoPlan::kStartFrame)
                root_.playOn(root_.Snd, "SntS3" + std::to_string(part_));
            if (f == totalFrames()) handOn();
        });
    }
}

// Sets position, scale, glow and visibility afresh from the pose, so what is drawn does not depend
// on which frame was shown before.
void TrainingClip::show(const DemoPose& pose) {
    for (std::size_t i = 0; i < tiles_.size() && i < pose.tiles.size(); ++i) {
        tv::Container& tile = *tiles_[i];
        const DemoTilePose& p = pose.tiles[i];
        tv::Size size = tileSizes_[i];
        bool reading = pose.readingWord == int(i);
        // Being lifted wins over being read for the size, while for the glow reading comes first
        // and the cheer second.
        double scale = p.lifted ? kLiftedScale : reading ? kReadScale : 1.0;
        scaleAboutCentre(tile, p.x, p.y, size, scale);
        if (reading)
            setTileGlow(tile, look::kTileLit);
        else if (pose.cheer > 0)
            setTileGlow(tile, look::kTileDone);
        else
            setTileGlow(tile, std::nullopt);
        // Keeps an enlarged tile from being covered by its neighbours.
        if (p.lifted || reading) bringToTop(&tile);
    }
    for (std::size_t i = 0; i < slots_.size(); ++i)
        setSlotFlash(*slots_[i], pose.flashingSlot == int(i));

    cheer_->visible = pose.cheer > 0;
    // The stars pop up: a little past full size, then settle.
    double pop =
        pose.cheer < 0.7 ? 0.5 + 0.65 * pose.cheer / 0.7 : 1.15 - 0.15 * (pose.cheer - 0.7) / 0.3;
    scaleAboutCentre(*cheer_, kCheer.x, kCheer.y, {kCheer.w, kCheer.h}, pop);
    // Fully opaque from cheer 0.5 on, before the stars reach their largest size.
    cheer_->alpha = std::min(1.0, pose.cheer * 2);

    hand_->visible = pose.handAlpha > 0;
    hand_->alpha = pose.handAlpha;
    double scale = pose.handPressed ? kPressedScale : 1.0;
    hand_->scaleX = hand_->scaleY = scale;
    // Takes off the scaled fingertip offset, 20 across or 18.4 when pressed, so the tip stays on
    // the pose's point while the hand shrinks.
    hand_->x = pose.hand.x - kFingertip.x * scale;
    hand_->y = pose.hand.y - kFingertip.y * scale;
    // The order matters: raised last, the hand ends up above the stars, and both above any tile
    // raised earlier.
    bringToTop(cheer_.get());
    bringToTop(hand_.get());
}

void TrainingClip::handOn() {
    stop();
    auto* container = dynamic_cast<tv::Clip*>(parent());
    // Only a part that is still the one its container is showing may hand on: once skipped
    // (hidden, back on frame 1) nothing here moves the screens any more.
    if (!container || !container->visible || container->currentFrame() != part_ + 1) return;
    if (part_ == 1)
        container->haltAt("t2");
    else if (part_ == 2)
        container->haltAt("t3");
    else
        root_.gotoAndPlay(nextfrm.empty() ? root_.firstQuestionLabel() : nextfrm);
}

// --- the container
// ----------------------------------------------------------------------------------

MainTraining::MainTraining(AppRoot& root, const tv::AssetLibrary& assets,
                           const std::vector<QuestionData>& boards)
    : tv::Clip("MainTraining", kFrames) {
    addLabel("t2", 3);
    addLabel("t3", 4);

    // The question screens' backdrop, which also keeps taps off the home screen underneath.
    auto backdrop = picture(assets, "bg_question", "backdrop",
                            {0, 0, tv::Stage::kDesignWidth, tv::Stage::kDesignHeight});
    backdrop->on(tv::PointerEventType::Press, [](const tv::PointerEvent&) {});
    addChild(backdrop);

    for (int part = 1; part <= TrainingClip::kParts; ++part) {
        const QuestionData* board = nullptr;
        // The boards are numbered 31 to 33 for parts 1 to 3; a part without a match keeps the null
        // pointer.
        for (const QuestionData& b : boards)
            if (b.number == 30 + part) board = &b;
        auto clip = std::make_shared<TrainingClip>(root, assets, part, board);
        clip->name = "training" + std::to_string(part);
        addChild(clip);
    }

    addChild(picture(assets, "btn_skip", "skipBtn", kSkip));
    // Which of the three parts is playing, as three dots under the skip button.
    for (int part = 1; part <= TrainingClip::kParts; ++part) {
        auto dot = std::make_shared<tv::RectShape>("step" + std::to_string(part), tv::Size{28, 28},
                                                   kDotOff, 14);
        // A step of 48 between dots 28 wide leaves gaps of 20, putting them at x 852, 900 and 948.
        dot->x = kSkip.x + kSkip.w / 2 - 66 + 48 * (part - 1);
        dot->y = kSkip.bottom() + 20;
        addChild(dot);
    }
    // Never shown: it only holds the label to go to after the tutorial, which the script of frame
    // 4 hands to the third part.
    auto label = std::make_shared<tv::TextBox>("nextfrm", tv::Size{200, 30});
    label->visible = false;
    addChild(label);

    setScript(1, [this] { startPart(0); });
    setScript(2, [this] { startPart(1); });
    setScript(3, [this] { startPart(2); });
    setScript(4, [this] {
        // Copied on entering the frame, before the part starts, so that its handOn() finds the
        // label in place.
        if (auto* third = child<TrainingClip>("training3"))
            if (auto* next = child<tv::TextBox>("nextfrm")) third->nextfrm = next->text();
        startPart(3);
    });
}

// With part 0 all the clips are rewound and hidden and no dot is lit; with part 2 the first two
// dots are lit.
void MainTraining::startPart(int part) {
    stop();
    for (int p = 1; p <= TrainingClip::kParts; ++p) {
        if (auto* dot = child<tv::RectShape>("step" + std::to_string(p)))
            dot->fill = p <= part ? kDotOn : kDotOff;
        auto* clip = child<TrainingClip>("training" + std::to_string(p));
        if (!clip || p == part) continue;
        // Back on frame 1 a part no longer advances, so it cannot reach its last frame and hand on
        // while hidden.
        clip->haltAt(1);
        clip->visible = false;
    }
    if (auto* clip = part ? child<TrainingClip>("training" + std::to_string(part)) : nullptr) {
        clip->visible = true;
        // Starts past frame 1, whose script would stop the clip at once.
        clip->playFrom(DemoPlan::kStartFrame);
    }
}

}  // namespace tavora

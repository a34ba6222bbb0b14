#include "exercise/AnswerClock.h"

#include <algorithm>

#include "app/AppRoot.h"
#include "app/Widgets.h"
#include "exercise/QuestionScreen.h"
#include "platform/core/Runtime.h"
#include "platform/core/TextBox.h"

namespace tavora {

namespace {

// Layout of the clock art: the dial's centre, the hand's pivot and the plate for the seconds.
constexpr double kClockX = 834, kClockY = 38;
constexpr double kDialX = 80, kDialY = 96;
constexpr double kHandPivotX = 8, kHandPivotY = 56;
constexpr tv::Rect kPlate{44, 174, 72, 34};

tv::Container* clockFace(const AppRoot& root) { return root.itemAs<tv::Container>("CKL"); }

tv::DisplayPtr makeClockFace(const tv::AssetLibrary& assets) {
    auto face = std::make_shared<tv::Container>("CKL");
    face->x = kClockX;
    face->y = kClockY;
    face->addChild(assets.bitmap("clock_face"));
    // The hand turns about its pivot, which sits on the dial's centre.
    auto hand = std::make_shared<tv::Container>("sh");
    hand->x = kDialX;
    hand->y = kDialY;
    auto needle = assets.bitmap("clock_hand");
    needle->x = -kHandPivotX;
    needle->y = -kHandPivotY;
    hand->addChild(needle);
    face->addChild(hand);
    // The box reaches below the plate: text is drawn from its top, and the font's descent needs
    // room.
    auto seconds = std::make_shared<tv::TextBox>(
        "t", tv::Size{kPlate.w, std::max(kPlate.h, lineBoxHeight(24))});
    seconds->x = kPlate.x;
    seconds->y = kPlate.y;
    seconds->format.size = 24;
    seconds->format.bold = true;
    seconds->format.align = tv::TextAlign::Center;
    seconds->format.color = tv::Color::rgb(0x2B3A67);
    seconds->setText("0");
    face->addChild(seconds);
    return face;
}

}  // namespace

tv::TextBox* clockText(const AppRoot& root) {
    tv::Container* face = clockFace(root);
    return face ? face->child<tv::TextBox>("t") : nullptr;
}

tv::DisplayObject* clockHand(const AppRoot& root) {
    tv::Container* face = clockFace(root);
    return face ? face->getChildByName("sh") : nullptr;
}

void resetClockFace(AppRoot& root) {
    if (tv::DisplayObject* hand = clockHand(root)) hand->rotation = 0;
    if (tv::TextBox* text = clockText(root)) text->setText("0");
}

void registerClockFace(AppRoot&, tv::AssetLibrary& assets) {
    assets.registerClass("CKL", [&assets] { return makeClockFace(assets); });
}

// --- The question's clock --------------------------------------------------------------------

void QuestionScreen::SetTimer() {
    root_.fl_SecondsToCountDown = root_.inTimeset;
    // The timer of the previous question is simply replaced.
    root_.fl_CountDownTimerInstance =
        root_.runtime.scheduler().makeTimer(1000, root_.fl_SecondsToCountDown);
    tickHandler_ = root_.fl_CountDownTimerInstance->onTick(
        weak_from_this(), [this](tv::Timer& timer) { fl_CountDownTimerHandler(timer); });
    root_.fl_CountDownTimerInstance->start();
}

void QuestionScreen::fl_CountDownTimerHandler(tv::Timer& timer) {
    const int n = timer.currentCount();
    if (tv::TextBox* text = clockText(root_)) text->setText(std::to_string(n));
    root_.playAndForget(root_.ClockSound);
    if (tv::DisplayObject* hand = clockHand(root_)) hand->rotation += kClockHandStep;
    if (n != root_.fl_SecondsToCountDown) return;
    // Time is over.
    ended_ = true;
    root_.missedThisRound.push_back(data_.number);
    root_.soundtrack();
    silenceWords();
    if (sentence_) sentence_->haltAt(1);
    root_.playAndForget(root_.TimeOverSound);
    if (tv::TextBox* text = clockText(root_)) text->setText("0");
    timer.stop();
    timer.off(tickHandler_);
    rightPosition();
}

}  // namespace tavora

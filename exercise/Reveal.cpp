// The reveal: every tile glides into its right slot, and a few seconds later the next screen.
#include "app/AppRoot.h"
#include "exercise/QuestionScreen.h"
#include "platform/core/Runtime.h"
#include "session/RoundOrder.h"

namespace tavora {

void QuestionScreen::rightPosition() {
    // A tile still held when the time runs out is let go, so the pointer does not fight its glide.
    endDragOfMine();
    PairTargets pairTargets;
    if (pair.active()) {
        const double slotX = slot(pair.first)->x;
        pairTargets = pairRevealTargets(pair, slotX, tile(pair.first)->x, tile(pair.second)->x);
    }
    for (int k = 1; k <= static_cast<int>(tiles_.size()); ++k) {
        tv::DisplayObject& t = *tile(k);
        const int target = revealTarget(k, pairTargets);
        if (target != 0)
            glide(t, *slot(target));
        else
            glide(t, t);  // stays where it lies, credited
    }
    for (tv::DisplayObject* t : tiles_) lock(*t);
    const auto wait = static_cast<tv::Millis>(root_.tweenfinish * 1000.0 + 0.5);
    root_.runtime.scheduler().after(weak_from_this(), wait, [this] { onFinish(); });
}

int QuestionScreen::revealTarget(int tilePosition, const PairTargets& pairTargets) const {
    if (pair.active() && tilePosition == pair.first) return pairTargets.firstTile;
    if (pair.active() && tilePosition == pair.second) return pairTargets.secondTile;
    return tilePosition;
}

void QuestionScreen::glide(tv::DisplayObject& tile, const tv::DisplayObject& target) {
    auto& scheduler = root_.runtime.scheduler();
    tv::DisplayObject* moving = &tile;
    tv::Owner owner(tile.weak_from_this());
    scheduler.tween(owner, tile.x, target.x, root_.tweenSecond,
                    [moving](double v) { moving->x = v; });
    scheduler.tween(owner, tile.y, target.y, root_.tweenSecond,
                    [moving](double v) { moving->y = v; });
}

void QuestionScreen::onFinish() {
    // The move replaces this screen: nothing of it may be touched afterwards.
    const std::string next = nextLabelOf(root_, data_.number);
    root_.gotoAndStop(next);
}

}  // namespace tavora

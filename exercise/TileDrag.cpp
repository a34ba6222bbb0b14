// Picking up and dropping the word tiles of a question screen.
#include "app/AppRoot.h"
#include "exercise/QuestionScreen.h"
#include "platform/core/Runtime.h"
#include "platform/core/Stage.h"

namespace tavora {

namespace {
constexpr tv::PointerEventType kTileEvents[] = {
    tv::PointerEventType::Press, tv::PointerEventType::Release, tv::PointerEventType::Leave};
}

void QuestionScreen::attachHandlers(tv::DisplayObject& tile) {
    tile.on(tv::PointerEventType::Press, [this](const tv::PointerEvent& e) { dragObj(*e.target); });
    tile.on(tv::PointerEventType::Release,
            [this](const tv::PointerEvent& e) { dropObj(*e.target); });
    tile.on(tv::PointerEventType::Leave, [this](const tv::PointerEvent& e) { dropObj(*e.target); });
}

void QuestionScreen::lock(tv::DisplayObject& tile) {
    for (auto type : kTileEvents) tile.offAll(type);
    // A locked tile still says its word when touched; it can no longer be picked up.
    if (root_.tileWordsFlag)
        tile.on(tv::PointerEventType::Press,
                [this](const tv::PointerEvent& e) { sayWord(*e.target); });
}

bool QuestionScreen::isFree(const tv::DisplayObject& tile) const {
    return tile.listensTo(tv::PointerEventType::Release);
}

void QuestionScreen::dragObj(tv::DisplayObject& tile) {
    bringToTop(&tile);
    root_.playOn(root_.VelcroSnd, "Velcro");
    if (root_.tileWordsFlag) sayWord(tile);
    const tv::Rect confine{0, 0, tv::Stage::kDesignWidth - tile.width(),
                           tv::Stage::kDesignHeight - tile.height()};
    root_.runtime.input().startDrag(tile, confine);
}

void QuestionScreen::dropObj(tv::DisplayObject& tile) {
    auto& input = root_.runtime.input();
    if (input.dragging() == &tile) input.stopDrag();
    const int tilePosition = positionOf(tile);
    bool placed = false;
    for (tv::DisplayObject* s : slots_) {
        if (!tv::overlaps(tile, *s)) continue;
        tile.x = s->x;
        tile.y = s->y;
        // A narrower tile than its slot would leave the slot's dashed outline showing beside it.
        s->visible = false;
        ++dropCount;
        if (credits(tilePosition, positionOf(*s)))
            ++counter;
        else
            root_.wrongDropsThisRound.push_back(tile.name);
        lock(tile);
        placed = true;
        break;
    }
    if (!placed) {
        const TileData& home = data_.tiles[tilePosition - 1];
        tile.x = home.x;
        tile.y = home.y;
    }
    check();
}

// Every tile earns credit on its own slot; the two slots of an interchangeable pair credit
// either tile of the pair, once each.
bool QuestionScreen::credits(int tilePosition, int slotPosition) {
    if (pair.isPairSlot(slotPosition)) return creditPairDrop(pair, tilePosition, slotPosition);
    return tilePosition == slotPosition;
}

void QuestionScreen::endDragOfMine() {
    auto& input = root_.runtime.input();
    for (tv::DisplayObject* t : tiles_)
        if (input.dragging() == t) input.stopDrag();
}

}  // namespace tavora

#include "platform/core/Stage.h"

namespace tv {

namespace {

// The stage is never a target: a listener on it must not turn every decoration into a
// listening object's part, which would hide the buttons below.
DisplayObject* nearestListener(DisplayObject* o) {
    for (; o && o->parent(); o = o->parent())
        if (o->wantsPointer()) return o;
    return nullptr;
}

// Depth-first from the top of the drawing order.
DisplayObject* topmostHit(DisplayObject* o, Point p) {
    if (!o->visible) return nullptr;
    if (auto* c = dynamic_cast<Container*>(o)) {
        if (c->mask() && !c->mask()->boundsIn(nullptr).contains(p)) return nullptr;
        auto& kids = c->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            if (it->get() == c->mask()) continue;
            if (auto* hit = topmostHit(it->get(), p)) return hit;
        }
    }
    if (o->hitsContent(p) && nearestListener(o)) return o;
    return nullptr;
}

}  // namespace

DisplayObject* Stage::pointerTargetAt(Point stagePoint) {
    DisplayObject* leaf = topmostHit(this, stagePoint);
    return leaf ? nearestListener(leaf) : nullptr;
}

}  // namespace tv

#include "platform/core/Stage.h"

namespace tv {

namespace {

DisplayObject* nearestListener(DisplayObject* o) {
    for (; o; o = o->parent())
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
    DisplayObject* target = leaf ? nearestListener(leaf) : nullptr;
    return target == this ? nullptr : target;
}

}  // namespace tv

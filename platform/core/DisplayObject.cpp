/*
 * Implements the display tree: placing objects, measuring and hitting them, handing them pointer
 * events and drawing them. Containers own their children through shared pointers, while a child
 * points back with a plain parent_ that add, remove and the destructor keep in step. Every change
 * of parent made by adding or removing goes through setParent, which calls attached or detached
 * when the object joins or leaves the stage. Those hooks and pointer handlers may change the tree
 * while it is being walked, so such walks use copies and check again before each call.
 */
#include "platform/core/DisplayObject.h"

#include <algorithm>

#include "platform/core/Canvas.h"
#include "platform/core/Stage.h"

namespace tv {

namespace {
// One counter serves all objects, so an id passed to off on the wrong object matches nothing
// there.
ListenerId nextListenerId = 1;
}

// Climbs to the root; a tree whose root is not a Stage gives nullptr.
Stage* DisplayObject::stage() const {
    const DisplayObject* o = this;
    while (o->parent_) o = o->parent_;
    return const_cast<Stage*>(dynamic_cast<const Stage*>(o));
}

// Scale applies first, then rotation, then the move: with x 10, scaleX 2 and no rotation, local x
// 3 lands at 16.
Transform DisplayObject::localTransform() const {
    return Transform::translate(x, y) * Transform::rotate(rotation) *
           Transform::scale(scaleX, scaleY);
}

// Up to and including the root, so that bounds measured between two objects of a tree that is
// not on the stage yet (a screen being built) agree. The stage itself stays at the identity.
Transform DisplayObject::stageTransform() const {
    Transform t = localTransform();
    for (const Container* p = parent_; p; p = p->parent()) t = p->localTransform() * t;
    return t;
}

// Goes up to the root and back down into the other object's space; a null space leaves the result
// in root coordinates. The result is an upright box, so a rotated object's bounds are larger than
// its shape.
Rect DisplayObject::boundsIn(const DisplayObject* space) const {
    Rect own = contentBounds();
    Transform toStage = stageTransform();
    if (!space) return toStage.mapRect(own);
    return (space->stageTransform().inverted() * toStage).mapRect(own);
}

// Measured in the parent's coordinates, so the object's own scale counts: content 100 wide at
// scaleX 0.5 gives 50.
double DisplayObject::width() const {
    return parent_ ? boundsIn(parent_).w : localTransform().mapRect(contentBounds()).w;
}

double DisplayObject::height() const {
    return parent_ ? boundsIn(parent_).h : localTransform().mapRect(contentBounds()).h;
}

ListenerId DisplayObject::on(PointerEventType type, PointerHandler handler) {
    ListenerId id = nextListenerId++;
    listeners_.push_back({id, type, std::move(handler)});
    return id;
}

void DisplayObject::off(ListenerId id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void DisplayObject::offAll(PointerEventType type) {
    std::erase_if(listeners_, [type](const Listener& l) { return l.type == type; });
}

bool DisplayObject::listensTo(PointerEventType type) const {
    return std::any_of(listeners_.begin(), listeners_.end(),
                       [type](const Listener& l) { return l.type == type; });
}

void DisplayObject::dispatchPointer(const PointerEvent& event) {
    // Copy the ids first: a handler may detach itself or others, or remove this object.
    auto keepAlive = shared_from_this();
    std::vector<ListenerId> ids;
    for (auto& l : listeners_)
        if (l.type == event.type) ids.push_back(l.id);
    for (ListenerId id : ids) {
        // Looks each id up again because an earlier handler may have removed it. Listeners added
        // during the dispatch are not in ids and wait for the next event.
        auto it = std::find_if(listeners_.begin(), listeners_.end(),
                               [id](const Listener& l) { return l.id == id; });
        if (it == listeners_.end()) continue;
        // The copy keeps the handler alive while it runs, even if it removes itself or makes the
        // list reallocate.
        PointerHandler h = it->handler;
        h(event);
    }
}

bool DisplayObject::hitsContent(Point stagePoint) const {
    Rect own = contentBounds();
    if (own.empty()) return false;
    // Scaled to nothing (a bar at 0, a tile popping in from scale 0) covers no point; the
    // inverse of such a transform would map every point onto the origin.
    Transform t = stageTransform();
    if (t.a * t.d - t.b * t.c == 0) return false;
    // The point is brought into local space instead of the box into stage space, so a rotated
    // rectangle is not hit at the empty corners of its upright box.
    return own.contains(t.inverted().apply(stagePoint));
}

void DisplayObject::render(Canvas& canvas, const Transform& toScreen, double parentAlpha) const {
    if (!visible || alpha <= 0) return;
    // Alpha multiplies down the tree: 0.5 inside 0.5 draws at 0.25.
    renderContent(canvas, toScreen * localTransform(), parentAlpha * alpha);
}

// The link changes before the hooks run, so they already see the new state. Moving between two
// parents that are both off the stage calls neither.
void DisplayObject::setParent(Container* p) {
    bool wasOn = onStage();
    parent_ = p;
    bool isOn = onStage();
    if (wasOn && !isOn) detached();
    if (!wasOn && isOn) attached();
}

Container::~Container() {
    // Children held elsewhere can outlive the container, so their back pointers are cleared. No
    // detached hook runs here.
    for (auto& c : children_) c->parent_ = nullptr;
}

DisplayObject* Container::addChild(DisplayPtr child) {
    return addChildAt(std::move(child), children_.size());
}

DisplayObject* Container::addChildAt(DisplayPtr child, std::size_t index) {
    if (!child) return nullptr;
    DisplayObject* raw = child.get();
    // Reordering within the same parent runs no hooks and keeps the mask. The index counts after
    // the child is taken out: in [A, B, C], moving A to 1 gives [B, A, C].
    if (raw->parent_ == this) {
        auto it = std::find(children_.begin(), children_.end(), child);
        children_.erase(it);
        children_.insert(children_.begin() + std::min(index, children_.size()), child);
        return raw;
    }
    // Leaving the old parent first means a child moved between two places on the stage gets
    // detached and then attached.
    if (raw->parent_) raw->parent_->removeChild(raw);
    children_.insert(children_.begin() + std::min(index, children_.size()), child);
    raw->setParent(this);
    return raw;
}

DisplayPtr Container::removeChild(DisplayObject* child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](const DisplayPtr& c) { return c.get() == child; });
    if (it == children_.end()) return nullptr;
    // Holds the child through its detached hook, and passes ownership to the caller.
    DisplayPtr keep = *it;
    children_.erase(it);
    // mask_ is a plain pointer, so it must not outlast the child's place in the list.
    if (mask_ == child) mask_ = nullptr;
    keep->setParent(nullptr);
    return keep;
}

void Container::removeAllChildren() {
    while (!children_.empty()) removeChild(children_.back().get());
}

DisplayObject* Container::getChildByName(const std::string& name) const {
    for (auto& c : children_)
        if (c->name == name) return c.get();
    return nullptr;
}

// Follows one name per level, as in "panel/title", looking at direct children only. Where siblings
// share a name the first is taken, with no second try if the rest of the path fails below it.
DisplayObject* Container::find(const std::string& path) const {
    const Container* at = this;
    std::size_t start = 0;
    while (true) {
        std::size_t slash = path.find('/', start);
        std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        DisplayObject* found = at->getChildByName(part);
        if (!found || slash == std::string::npos) return found;
        at = dynamic_cast<Container*>(found);
        if (!at) return nullptr;
        start = slash + 1;
    }
}

// A container contains itself; null gives false.
bool Container::contains(const DisplayObject* child) const {
    for (const DisplayObject* o = child; o; o = o->parent())
        if (o == this) return true;
    return false;
}

// Later children draw over earlier ones, so the end of the list is the top. The parent stays the
// same, so no hooks run.
void Container::bringToTop(DisplayObject* child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](const DisplayPtr& c) { return c.get() == child; });
    if (it == children_.end() || it + 1 == children_.end()) return;
    DisplayPtr keep = *it;
    children_.erase(it);
    children_.push_back(keep);
}

std::size_t Container::indexOf(const DisplayObject* child) const {
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return i;
    // The child count means not found.
    return children_.size();
}

// In the container's own coordinates. Hidden children still count, while the mask only cuts the
// result: children spanning 0 to 60 under a mask from 0 to 20 give 0 to 20.
Rect Container::contentBounds() const {
    Rect r;
    for (auto& c : children_) {
        if (c.get() == mask_) continue;
        r = r.united(c->localTransform().mapRect(c->contentBounds()));
    }
    if (mask_) r = r.intersected(mask_->localTransform().mapRect(mask_->contentBounds()));
    return r;
}

void Container::render(Canvas& canvas, const Transform& toScreen, double parentAlpha) const {
    if (!visible || alpha <= 0) return;
    Transform t = toScreen * localTransform();
    double a = parentAlpha * alpha;
    renderContent(canvas, t, a);
    // Pushed after renderContent, so the mask clips the children but not the container's own
    // content. The clip is the mask's upright box on screen, and each push needs its popClip.
    if (mask_) canvas.pushClip((t * mask_->localTransform()).mapRect(mask_->contentBounds()));
    // Copy: rendering never changes the tree, but a container may hold the last reference.
    for (auto& c : children_)
        if (c.get() != mask_) c->render(canvas, t, a);
    if (mask_) canvas.popClip();
}

// On a copy: a child joining may run scripts that take its siblings away; those neither join
// nor leave, and one taken away while the tree joined never did.
void Container::attached() {
    for (auto& c : std::vector<DisplayPtr>(children_))
        if (c->parent_ == this && onStage()) c->attached();
}

// If a hook puts this container back on the stage, the remaining children are not told that they
// left.
void Container::detached() {
    for (auto& c : std::vector<DisplayPtr>(children_))
        if (c->parent_ == this && !onStage()) c->detached();
}

void RectShape::renderContent(Canvas& canvas, const Transform& t, double a) const {
    canvas.fillRect({0, 0, size.w, size.h}, t, fill, a, cornerRadius);
}

void Bitmap::renderContent(Canvas& canvas, const Transform& t, double a) const {
    canvas.drawImage(image, {0, 0, size.w, size.h}, t, a);
}

// Compares upright boxes, so two rotated objects can overlap here without their shapes touching.
bool overlaps(const DisplayObject& a, const DisplayObject& b) {
    return a.boundsIn(nullptr).intersects(b.boundsIn(nullptr));
}

}  // namespace tv

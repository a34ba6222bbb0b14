/*
 * Turns raw pointer, key, text, file and zoom input into calls on stage objects and registered
 * listeners. Down and up both run the move step first, so dragging and hover are current before a
 * press or release is delivered. The pressed, hovered, dragged and focused objects are held by
 * weak handles and locked at use, so one that was destroyed simply drops out. A key press goes to
 * the listeners of both levels, while a file or zoom goes to a single listener picked by Newest.
 */
#include "platform/core/Input.h"

#include <algorithm>

#include "platform/core/Stage.h"
#include "platform/core/TextBox.h"

namespace tv {

const char* keyName(Key key) {
    switch (key) {
        case Key::Back:
            return "back";
        case Key::Home:
            return "home";
        case Key::Menu:
            return "menu";
        case Key::Search:
            return "search";
        case Key::Other:
            return "other";
    }
    return "other";
}

std::optional<Key> keyFromName(const std::string& name) {
    // Names are compared through keyName, so the spelling lives in one place. A new Key must join
    // this list too, or its name gives nullopt.
    for (Key k : {Key::Back, Key::Home, Key::Menu, Key::Search, Key::Other})
        if (name == keyName(k)) return k;
    return std::nullopt;
}

namespace {
void deliver(DisplayObject* target, PointerEventType type, Point p) {
    if (target && target->listensTo(type)) target->dispatchPointer({type, p, target});
}
}  // namespace

void Input::pointerDown(Point p) {
    pointerMove(p);
    DisplayObject* target = stage_.pointerTargetAt(p);
    // A press on an editable box focuses it and a press on another target clears the focus; a
    // press that hits nothing leaves the focus alone.
    if (auto* box = dynamic_cast<TextBox*>(target); box && box->editable)
        focus(box);
    else if (target)
        focus(nullptr);
    // Stored before the press is delivered, because the handler may destroy the target. pointerUp
    // compares against it to decide on a click.
    pressed_ = target ? target->weak_from_this() : std::weak_ptr<DisplayObject>();
    deliver(target, PointerEventType::Press, p);
}

void Input::pointerMove(Point p) {
    pointer_ = p;
    if (auto obj = drag_.object.lock()) {
        if (Container* parent = obj->parent()) {
            Point local = parent->stageToLocal(p);
            const Rect& c = drag_.confine;
            // std::clamp needs its upper bound not below the lower one, which std::max ensures; a
            // confine of negative width pins x to c.x.
            obj->x = std::clamp(local.x - drag_.offset.x, c.x, std::max(c.x, c.right()));
            obj->y = std::clamp(local.y - drag_.offset.y, c.y, std::max(c.y, c.bottom()));
        }
    }
    // Comes after the drag, since moving the object can change what lies under the pointer.
    updateHover();
}

void Input::pointerUp(Point p) {
    pointerMove(p);
    DisplayObject* target = stage_.pointerTargetAt(p);
    auto pressed = pressed_.lock();
    pressed_.reset();
    // Capture the weak handle: a release handler may remove the target.
    auto targetRef = target ? target->shared_from_this() : nullptr;
    deliver(target, PointerEventType::Release, p);
    // A click needs the press and the release on the same object, still on stage after its release
    // handler ran.
    if (targetRef && pressed.get() == targetRef.get() && targetRef->onStage())
        deliver(targetRef.get(), PointerEventType::Click, p);
}

void Input::updateHover() {
    DisplayObject* now = stage_.pointerTargetAt(pointer_);
    auto before = hovered_.lock();
    if (before.get() == now) return;
    // Updated before Leave is delivered, so a handler that leads back here finds the new state and
    // does not cause a second Leave.
    hovered_ = now ? now->weak_from_this() : std::weak_ptr<DisplayObject>();
    if (before) deliver(before.get(), PointerEventType::Leave, pointer_);
}

void Input::startDrag(DisplayObject& object, Rect confine) {
    // The offset is taken in the parent's coordinates, like x and y. Grabbed at 50 with x at 30 it
    // is 20, so a pointer at 90 later puts x at 70, before confining.
    Point local = object.parent() ? object.parent()->stageToLocal(pointer_) : pointer_;
    drag_ = {object.weak_from_this(), {local.x - object.x, local.y - object.y}, confine};
}

void Input::stopDrag() { drag_ = {}; }

KeyListenerId Input::listenKeys(KeyLevel level, KeyHandler handler) {
    KeyListenerId id = nextKeyId_++;
    keyListeners_.push_back({id, level, std::move(handler)});
    return id;
}

void Input::unlistenKeys(KeyListenerId id) {
    std::erase_if(keyListeners_, [id](const KeyListener& l) { return l.id == id; });
}

template <class Event>
FileListenerId Input::Newest<Event>::listen(FileListenerId id, Owner owner,
                                            std::function<void(const Event&)> fn) {
    listeners.push_back({id, std::move(owner), std::move(fn)});
    return id;
}

template <class Event>
void Input::Newest<Event>::unlisten(FileListenerId id) {
    std::erase_if(listeners, [id](const Listener& l) { return l.id == id; });
}

template <class Event>
void Input::Newest<Event>::deliver(const Event& event) {
    // Listeners with dead owners go first, so the back of the list, where listen appends, is the
    // newest live one.
    std::erase_if(listeners, [](const Listener& l) { return !l.owner.alive(); });
    if (listeners.empty()) return;
    auto handler = listeners.back().fn;  // a copy: the handler may unlisten
    if (handler) handler(event);
}

FileListenerId Input::listenFiles(Owner owner, FileHandler handler) {
    // Files and zooms draw their ids from one counter, so the two lists never share an id.
    return files_.listen(nextFileId_++, std::move(owner), std::move(handler));
}

void Input::unlistenFiles(FileListenerId id) { files_.unlisten(id); }

void Input::fileArrived(const FileInput& file) { files_.deliver(file); }

ZoomListenerId Input::listenZoom(Owner owner, ZoomHandler handler) {
    return zooms_.listen(nextFileId_++, std::move(owner), std::move(handler));
}

void Input::unlistenZoom(ZoomListenerId id) { zooms_.unlisten(id); }

void Input::zoomed(const ZoomInput& zoom) { zooms_.deliver(zoom); }

void Input::keyDown(Key key) {
    // Handlers may add or remove listeners, which would upset a loop over the list itself, so the
    // ids are gathered first. A listener added during the press waits for the next one, and one
    // removed before its turn is skipped.
    std::vector<KeyListenerId> order;
    for (KeyLevel level : {KeyLevel::Stage, KeyLevel::Application})
        for (auto& l : keyListeners_)
            if (l.level == level) order.push_back(l.id);
    for (KeyListenerId id : order) {
        auto it = std::find_if(keyListeners_.begin(), keyListeners_.end(),
                               [id](const KeyListener& l) { return l.id == id; });
        if (it == keyListeners_.end()) continue;
        // Called through a copy, because a handler that unlistens itself would destroy the stored
        // function while it runs.
        KeyHandler fn = it->fn;
        fn(key);
    }
}

void Input::focus(TextBox* box) {
    TextBox* old = focused();
    if (old == box) return;
    if (old) old->focused_ = false;
    focus_ = box ? box->weak_from_this() : std::weak_ptr<DisplayObject>();
    if (box) box->focused_ = true;
    // Called after the focus has changed. Moving from one box straight to another calls it with
    // true again.
    if (onTextInputWanted) onTextInputWanted(box != nullptr);
}

TextBox* Input::focused() const {
    auto f = focus_.lock();
    auto* box = dynamic_cast<TextBox*>(f.get());
    // Checked at the time of asking: a box off the stage or no longer editable gets no typing, but
    // counts again if it returns while the handle still points to it.
    return box && box->onStage() && box->editable ? box : nullptr;
}

void Input::typeText(const std::string& utf8) {
    if (TextBox* box = focused()) box->type(utf8);
}

void Input::backspace() {
    if (TextBox* box = focused()) box->deleteBackward();
}

}  // namespace tv

/*
 * Drives a game on the headless backend by object name and reports what happened as an ordered
 * stream of events. Named actions find their object, check that it can be acted on and then step
 * the runtime; a failed check returns a message without stepping. Events arrive through the
 * recorder's listener, and sound starts and stops wait in held_ until their channel field is named
 * or a flush sends them as they are. advance and setActive end with such a flush, so no sound is
 * left waiting after them.
 */
#include "platform/headless/Harness.h"

#include <cstdio>

#include "platform/core/TextBox.h"

namespace tv {

namespace {

constexpr const char* kStoreName = "ScoreDetails";

// Collects matches parent first, then children in order, and keeps duplicates; find depends on
// this order for its first match.
void collectNamed(DisplayObject& o, const std::string& name, std::vector<DisplayObject*>& out) {
    if (o.name == name) out.push_back(&o);
    if (auto* c = dynamic_cast<Container*>(&o))
        for (auto& child : c->children()) collectNamed(*child, name, out);
}

// The middle of the bounds in stage units, the space the hit test uses: x 100 and width 50 give
// 125.
Point centreOf(const DisplayObject& o) {
    Rect r = o.boundsIn(nullptr);
    return {r.x + r.w / 2, r.y + r.h / 2};
}

bool isAncestor(const DisplayObject* a, const DisplayObject* of) {
    for (auto* p = of ? of->parent() : nullptr; p; p = p->parent())
        if (p == a) return true;
    return false;
}

std::string describe(const DisplayObject* o) {
    if (!o) return "nothing";
    return o->name.empty() ? std::string("an unnamed object") : o->name;
}

std::string pointText(Point p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g,%g", p.x, p.y);
    return buf;
}

}  // namespace

Harness::Harness(GameStart game, HeadlessOptions options)
    : headless_(std::move(options), this), game_(std::move(game)) {
    headless_.recorder().listener = [this](const Event& e) { recorded(e); };
}

// The listener holds a raw `this`. Clearing it before the members go means an event recorded while
// the backend shuts down does not reach a half-destroyed harness.
Harness::~Harness() { headless_.recorder().listener = nullptr; }

Outcome Harness::preset(const std::string& key, StoreValue value) {
    if (started_) return Outcome::failed("stored values can only be set before start");
    auto store = headless_.stores().open(kStoreName);
    store->write(key, std::move(value));
    if (!store->commit()) return Outcome::failed("the store could not be written");
    return {};
}

Outcome Harness::start() {
    if (started_) return Outcome::failed("already started");
    // Set before the game runs, so a preset or a second start made from inside it is refused.
    started_ = true;
    if (game_) game_(runtime());
    step();
    return {};
}

void Harness::advance(Millis ms) {
    headless_.advance(ms);
    flush();
}

void Harness::setActive(bool active) {
    headless_.setActive(active);
    flush();
}

// Only the first path segment is searched for at any depth. For "menu/ok", each object named
// "menu" is tried in turn until one of them finds "ok", so a first match without that child does
// not end the search.
DisplayObject* Harness::find(const std::string& nameOrPath) {
    if (nameOrPath.empty()) return nullptr;
    std::size_t slash = nameOrPath.find('/');
    std::vector<DisplayObject*> named;
    auto& stageRef = stage();
    for (auto& child : stageRef.children())
        collectNamed(*child, nameOrPath.substr(0, slash), named);
    if (slash == std::string::npos) return named.empty() ? nullptr : named.front();
    std::string rest = nameOrPath.substr(slash + 1);
    for (DisplayObject* start : named)
        if (auto* c = dynamic_cast<Container*>(start))
            if (DisplayObject* found = c->find(rest)) return found;
    return nullptr;
}

// The hit test at `at` must reach the object, one of its ancestors (a button listening for its
// child art) or one of its descendants.
Outcome Harness::reachable(DisplayObject& object, Point at) {
    DisplayObject* hit = stage().pointerTargetAt(at);
    if (hit && (hit == &object || isAncestor(hit, &object) || isAncestor(&object, hit))) return {};
    return Outcome::failed(
        "nothing there to hit: " + describe(&object) + " at " + pointText(at) +
        (hit ? " is covered by " + describe(hit) : std::string(" does not take the pointer")));
}

Outcome Harness::tap(const std::string& name) {
    DisplayObject* object = find(name);
    if (!object) return Outcome::failed("no such object: " + name);
    Point at = centreOf(*object);
    if (Outcome ok = reachable(*object, at); !ok) return ok;
    // Both inputs are posted before the one step, unlike drag, which steps after each.
    runtime().post(PointerInput{PointerInput::Down, at});
    runtime().post(PointerInput{PointerInput::Up, at});
    step();
    return {};
}

Outcome Harness::drag(const std::string& name, const std::string& target) {
    DisplayObject* object = find(name);
    if (!object) return Outcome::failed("no such object: " + name);
    DisplayObject* onto = find(target);
    if (!onto) return Outcome::failed("no such object: " + target);
    // Both centres are fixed before the press, so an object that moves during the drag does not
    // shift the path. Only the starting point is hit-tested.
    Point from = centreOf(*object), to = centreOf(*onto);
    if (Outcome ok = reachable(*object, from); !ok) return ok;
    press(from);
    // A few moves on the way, as a finger makes them.
    constexpr int kMoves = 4;
    // Going from x 100 to 300 this visits 150, 200, 250 and 300, so the last move is already on
    // the target before the release.
    for (int i = 1; i <= kMoves; ++i)
        move({from.x + (to.x - from.x) * i / kMoves, from.y + (to.y - from.y) * i / kMoves});
    release(to);
    return {};
}

void Harness::press(Point p) {
    runtime().post(PointerInput{PointerInput::Down, p});
    step();
}

void Harness::move(Point p) {
    runtime().post(PointerInput{PointerInput::Move, p});
    step();
}

void Harness::release(Point p) {
    runtime().post(PointerInput{PointerInput::Up, p});
    step();
}

void Harness::key(Key k) {
    runtime().post(KeyInput{k});
    step();
}

TextBox* Harness::textBox(const std::string& name, std::string& error) {
    DisplayObject* object = find(name);
    if (!object) {
        error = "no such object: " + name;
        return nullptr;
    }
    auto* box = dynamic_cast<TextBox*>(object);
    if (!box) error = name + " is not a text box";
    return box;
}

Outcome Harness::focus(const std::string& name) {
    std::string error;
    TextBox* box = textBox(name, error);
    if (!box) return Outcome::failed(error);
    if (!box->editable || !box->onStage())
        return Outcome::failed(name + " is not an editable text box");
    runtime().input().focus(box);
    step();
    return {};
}

Outcome Harness::type(const std::string& text) {
    if (!runtime().input().focused()) return Outcome::failed("no text box has the focus");
    runtime().post(TextInput{text});
    step();
    return {};
}

Outcome Harness::clear(const std::string& name) {
    std::string error;
    TextBox* box = textBox(name, error);
    if (!box) return Outcome::failed(error);
    // Acts on the box directly, with no need for focus or `editable`; onChange runs inside this
    // call, before the step.
    box->clear();
    step();
    return {};
}

Outcome Harness::reply(RequestId id, int status, const std::string& body) {
    if (!headless_.http().reply(id, status, body))
        return Outcome::failed("no pending request " + std::to_string(id));
    step();
    return {};
}

Outcome Harness::fail(RequestId id) {
    if (!headless_.http().fail(id))
        return Outcome::failed("no pending request " + std::to_string(id));
    step();
    return {};
}

Outcome Harness::pageLoaded(int id) {
    auto view = headless_.webViews().view(id);
    if (!view) return Outcome::failed("no web view " + std::to_string(id));
    if (!view->complete())
        return Outcome::failed("web view " + std::to_string(id) + " has no load in flight");
    step();
    return {};
}

Outcome Harness::pageFailed(int id) {
    auto view = headless_.webViews().view(id);
    if (!view) return Outcome::failed("no web view " + std::to_string(id));
    if (!view->error())
        return Outcome::failed("web view " + std::to_string(id) + " has no load in flight");
    step();
    return {};
}

// The first stage child that is Inspectable answers alone, even when it has no such field.
std::optional<std::string> Harness::field(const std::string& name) {
    auto& stageRef = stage();
    for (auto& child : stageRef.children())
        if (auto* root = dynamic_cast<const Inspectable*>(child.get()))
            return root->fieldJson(name);
    return std::nullopt;
}

std::optional<StoreValue> Harness::stored(const std::string& key) {
    return headless_.stores().open(kStoreName)->read(key);
}

// Returns the real text, so a masked box yields its characters and not the bullets.
std::optional<std::string> Harness::text(const std::string& name, std::string* error) {
    std::string why;
    TextBox* box = textBox(name, why);
    if (!box && error) *error = why;
    return box ? std::optional<std::string>(box->text()) : std::nullopt;
}

// A hidden or fully transparent ancestor makes the answer false. Masks and covering objects are
// not considered, so true does not mean that a tap would reach the object.
std::optional<bool> Harness::visible(const std::string& name, std::string* error) {
    DisplayObject* object = find(name);
    if (!object) {
        if (error) *error = "no such object: " + name;
        return std::nullopt;
    }
    for (DisplayObject* o = object; o; o = o->parent())
        if (!o->visible || o->alpha <= 0) return false;
    return object->onStage();
}

std::optional<int> Harness::frame(const std::string& name, std::string* label, std::string* error) {
    DisplayObject* object = find(name);
    auto* clip = dynamic_cast<Clip*>(object);
    if (!clip) {
        if (error) *error = object ? name + " is not a clip" : "no such object: " + name;
        return std::nullopt;
    }
    if (label) *label = clip->currentLabel();
    return clip->currentFrame();
}

std::string Harness::treeJson() { return displayTreeJson(stage()); }

Outcome Harness::screenshot(const std::string& pngPath) {
    std::string error;
    if (!headless_.screenshot(pngPath, error)) return Outcome::failed(error);
    return {};
}

// --- Events ------------------------------------------------------------------------------------

void Harness::recorded(const Event& e) {
    // Flushing first keeps the order: a held sound goes out before the newer event. Sounds and
    // stops are then held because the channel name arrives in a later call.
    flush();
    if (e.kind == Event::Kind::Sound || e.kind == Event::Kind::Stop)
        held_ = e;
    else
        emit(e);
}

void Harness::flush() {
    if (!held_) return;
    Event e = std::move(*held_);
    // Emptied before emitting, so a handler that calls back into the harness finds nothing held
    // and cannot send the event twice.
    held_.reset();
    emit(std::move(e));
}

// With a handler and keepEvents off, events are passed on and not stored; otherwise they are
// stored, and a handler, if set, is called as well.
void Harness::emit(Event e) {
    if (onEvent && !keepEvents) {
        onEvent(e);
        return;
    }
    events_.push_back(std::move(e));
    if (onEvent) onEvent(events_.back());
}

// Entries do not pass through the recorder, so the held event is flushed and the time stamped
// here.
void Harness::enteredPosition(int position, const std::string& label) {
    flush();
    Event e(Event::Kind::Enter);
    e.t = now();
    e.position = position;
    e.label = label;
    emit(std::move(e));
}

// The root names the channel right after the mixer recorded the start.
void Harness::soundStarted(const std::string& sound, const char* channelField) {
    // A sound name that does not match leaves the held event waiting. A null field name still
    // sends a matching event at once, without a channel.
    if (!held_ || held_->kind != Event::Kind::Sound || held_->name != sound) return;
    if (channelField) held_->channel = channelField;
    flush();
}

// A stop the mixer did not record was the stop of a silent channel: nothing to report.
void Harness::channelStopped(const char* channelField) {
    if (!held_ || held_->kind != Event::Kind::Stop) return;
    if (channelField) held_->channel = channelField;
    flush();
}

}  // namespace tv

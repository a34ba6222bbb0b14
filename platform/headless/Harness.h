#pragma once
// Drives a game under the headless backend the way a child would: taps and drags through normal
// hit testing, keys, typing, virtual time; answers the game's requests; reads its state.
//
//   tv::Harness h([](tv::Runtime& r) { tavora::registerAssets(r); tavora::startGame(r); });
//   h.start();
//   h.advance(5000);
//   EXPECT_TRUE(h.drag("Qus11", "Ans12"));
//
// Input takes no virtual time: every input call runs one loop step at the current time, so its
// direct effects are there when the call returns. Only advance() moves time on.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/DisplayTreeJson.h"
#include "platform/core/Runtime.h"
#include "platform/headless/Events.h"
#include "platform/headless/Headless.h"
#include "platform/headless/SimEvents.h"

namespace tv {

class TextBox;

// What an action came to: ok, or why it could not be done.
struct Outcome {
    bool ok = true;
    std::string error;
    static Outcome failed(std::string why) { return {false, std::move(why)}; }
    explicit operator bool() const { return ok; }
};

class Harness : public SimEvents {
  public:
    using GameStart = std::function<void(Runtime&)>;

    explicit Harness(GameStart game, HeadlessOptions options = {});
    ~Harness() override;

    Headless& headless() { return headless_; }
    Runtime& runtime() { return headless_.runtime(); }
    Stage& stage() { return headless_.runtime().stage(); }
    Millis now() const { return headless_.now(); }

    // Before start: a value in the store "ScoreDetails", committed as a previous session left it.
    Outcome preset(const std::string& key, StoreValue value);
    // Starts the game and runs the first step.
    Outcome start();
    bool started() const { return started_; }
    void advance(Millis ms);

    // An object by instance name ("Qus11": the first of that name anywhere in the tree, in
    // drawing order from the bottom) or by path ("mcLogin/Password": the path resolved from the
    // first object named "mcLogin").
    DisplayObject* find(const std::string& nameOrPath);

    // Press and release at the object's centre; fails when the hit test there does not reach it.
    Outcome tap(const std::string& name);
    // Press at the centre of `name`, move to the centre of `target`, release there.
    Outcome drag(const std::string& name, const std::string& target);
    void press(Point stagePoint);
    void move(Point stagePoint);
    void release(Point stagePoint);
    void key(Key key);
    Outcome focus(const std::string& name);
    // Types at the end of the focused box, filtered as keyboard input is.
    Outcome type(const std::string& text);
    Outcome clear(const std::string& name);

    std::vector<RecordingHttp::Request> requests() { return headless_.http().pending(); }
    Outcome reply(RequestId id, int status, const std::string& body);
    Outcome fail(RequestId id);
    // The load in flight of web view `id` (RecordingWebView::id) completes or fails.
    Outcome pageLoaded(int id);
    Outcome pageFailed(int id);

    // JSON of a field of the application root (the first child of the stage that is
    // Inspectable); nullopt when there is no such field.
    std::optional<std::string> field(const std::string& name);
    std::optional<StoreValue> stored(const std::string& key);
    // Reads that need an object: the text of a text box, effective visibility, a clip's frame.
    std::optional<std::string> text(const std::string& name, std::string* error = nullptr);
    std::optional<bool> visible(const std::string& name, std::string* error = nullptr);
    std::optional<int> frame(const std::string& name, std::string* label = nullptr,
                             std::string* error = nullptr);
    // The whole display tree as JSON: name, kind, stage bounds, visibility, frames, texts.
    std::string treeJson();
    // Every live web view: id, location, attached and loading flags, viewport.
    std::string webViewsJson();
    Outcome screenshot(const std::string& pngPath);

    // Everything that happened, in order; onEvent sees each as it comes.
    const std::vector<Event>& events() const { return events_; }
    void clearEvents() { events_.clear(); }
    std::function<void(const Event&)> onEvent;
    // False: an event handed to onEvent is not kept (a long scripted session that prints every
    // event as it comes would otherwise hold all of them until it ends).
    bool keepEvents = true;
    // The app going to the background (false) or coming back (true), as the device reports it.
    void setActive(bool active);
    // Sends on what is held back waiting for the root's word on a channel (every action does
    // this before it returns).
    void flush();

    // SimEvents: what the application root reports.
    void enteredPosition(int position, const std::string& label) override;
    void soundStarted(const std::string& sound, const char* channelField) override;
    void channelStopped(const char* channelField) override;

  private:
    void recorded(const Event& e);
    void emit(Event e);
    void step() { advance(0); }
    Outcome reachable(DisplayObject& object, Point at);
    TextBox* textBox(const std::string& name, std::string& error);

    Headless headless_;
    GameStart game_;
    bool started_ = false;
    std::optional<Event> held_;  // a mixer start or stop waiting for the root to name its channel
    std::vector<Event> events_;
};

// One event as the automation driver prints it: {"ev":"sound","t":120,"name":"Velcro",...}.
std::string eventJson(const Event& e);
std::string storeValueJson(const std::optional<StoreValue>& value);

}  // namespace tv

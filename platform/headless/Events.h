#pragma once
// What the headless backend records as it happens: sounds, requests, opened links, web view
// operations, volume changes and the app's exit. The harness turns these into its event stream.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Scheduler.h"
#include "platform/services/Http.h"

namespace tv {

class Channel;

struct Event {
    enum class Kind { Enter, Sound, Stop, Request, Url, Web, Volume, Exit };
    explicit Event(Kind k) : kind(k) {}
    Kind kind;
    Millis t = 0;
    int position = 0;                    // Enter
    std::string label;                   // Enter
    std::string name;                    // Sound: the sound; Web: the operation
    std::optional<std::string> channel;  // Sound, Stop: the channel field holding it, if any
    RequestId id = 0;                    // Request
    std::string url;                     // Request, Url, Web
    double value = 0;                    // Volume
    Millis duration = 0;                 // Sound: how long it plays
    const Channel* handle = nullptr;     // Sound, Stop: the mixer's channel
};

// Stamps events with the virtual time and hands them on, in order.
class Recorder {
  public:
    explicit Recorder(std::function<Millis()> now) : now_(std::move(now)) {}
    // Returns the time stamped on the event.
    Millis record(Event e) {
        e.t = now_();
        if (listener) listener(e);
        return e.t;
    }
    std::function<void(const Event&)> listener;

  private:
    std::function<Millis()> now_;
};

}  // namespace tv

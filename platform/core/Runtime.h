#pragma once
// The runtime: the stage, input, time and the asset library, driven by one step function.
//
// One step, in this order: (1) queued input, (2) finished network requests and media work, (3) due
// timers and waits in due-time order, (4) tweens, (5) timelines (one frame a tick at kFrameRate),
// (6) per-frame callbacks. The backend renders after advancing.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <variant>

#include "platform/core/AssetLibrary.h"
#include "platform/core/Clip.h"
#include "platform/core/Input.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Stage.h"
#include "platform/services/Services.h"

namespace tv {

struct PointerInput {
    enum Kind { Down, Move, Up } kind;
    Point stagePoint;
};
struct KeyInput {
    Key key;
};
struct TextInput {
    std::string utf8;
};
struct BackspaceInput {};
struct FocusInput {
    bool active;  // the app came to the front (true) or went to the background (false)
};
using InputEvent = std::variant<PointerInput, KeyInput, TextInput, BackspaceInput, FocusInput,
                                FileInput, ZoomInput>;

class Runtime {
  public:
    explicit Runtime(Services services);
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    Stage& stage() { return stage_; }
    Input& input() { return input_; }
    Scheduler& scheduler() { return scheduler_; }
    AssetLibrary& assets() { return assets_; }
    const Services& services() const { return services_; }

    void post(InputEvent event) { queue_.push_back(std::move(event)); }
    // Runs every step due up to `targetMs` (virtual or real time) in order.
    void advanceTo(Millis targetMs);
    Millis now() const { return scheduler_.now(); }
    std::int64_t framesElapsed() const { return frames_; }

    // Time of timeline tick k: ticks are exact, k * 1000 / kFrameRate ms rounded up.
    static Millis frameTime(std::int64_t k) { return (k * 1000 + kFrameRate - 1) / kFrameRate; }

  private:
    void step(Millis now, bool frameTick);
    void deliverInput();

    Services services_;
    // Declared before the stage, so that they outlive it: screens torn down with the stage may
    // still cancel their callbacks or ask the library.
    Scheduler scheduler_;
    AssetLibrary assets_;
    std::shared_ptr<Stage> stagePtr_;
    Stage& stage_;
    Input input_;
    std::deque<InputEvent> queue_;
    std::int64_t frames_ = 0;
};

}  // namespace tv

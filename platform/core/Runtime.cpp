/*
 * Advances the program by jumping from one due moment to the next, be it a timeline frame or a
 * scheduler entry, and running a step at each. A step sets the clock first, then delivers input
 * and finished service work, then fires timers and tweens, and on a frame tick ends with timelines
 * and frame callbacks. Callbacks therefore see the time of their own step, not the final target.
 */
#include "platform/core/Runtime.h"

#include <algorithm>
#include <optional>

namespace tv {

Runtime::Runtime(Services services)
    : services_(services),
      stagePtr_(std::make_shared<Stage>()),
      stage_(*stagePtr_),
      input_(stage_) {
    assets_.setGraphics(services_.graphics);
}

void Runtime::advanceTo(Millis target) {
    while (true) {
        Millis nextFrame = frameTime(frames_ + 1);
        Millis t = std::min(nextFrame, scheduler_.nextDue());
        if (t > target) break;
        // Something already overdue must not turn the clock back, so it runs at the present time.
        t = std::max(t, scheduler_.now());
        bool frame = t >= nextFrame;
        // The count rises by one a step, so after a long gap the missed frames are run one by one.
        if (frame) ++frames_;
        step(t, frame);
    }
    // Closes at the target itself, so queued input is delivered even when nothing was due. A
    // target behind the clock uses the current time.
    step(std::max(target, scheduler_.now()), false);
}

void Runtime::step(Millis now, bool frameTick) {
    scheduler_.setNow(now);
    std::optional<TimelineTick> timelines;
    // Built before input and callbacks can change the stage, but advanced only after the tweens.
    if (frameTick) timelines.emplace(stage_);
    deliverInput();
    if (services_.http) services_.http->deliver();
    if (services_.voice) services_.voice->deliver();
    if (services_.pictures) services_.pictures->deliver();
    scheduler_.fireDue(now);
    scheduler_.advanceTweens(now);
    if (frameTick) {
        timelines->advance();
        scheduler_.runFrameCallbacks();
    }
}

void Runtime::deliverInput() {
    while (!queue_.empty()) {
        // Taken off the queue before it is handled, since a handler may post more events; those
        // are delivered in this same loop.
        InputEvent e = std::move(queue_.front());
        queue_.pop_front();
        std::visit(
            [this](auto& ev) {
                using T = std::decay_t<decltype(ev)>;
                if constexpr (std::is_same_v<T, PointerInput>) {
                    if (ev.kind == PointerInput::Down)
                        input_.pointerDown(ev.stagePoint);
                    else if (ev.kind == PointerInput::Move)
                        input_.pointerMove(ev.stagePoint);
                    else
                        input_.pointerUp(ev.stagePoint);
                } else if constexpr (std::is_same_v<T, KeyInput>) {
                    input_.keyDown(ev.key);
                } else if constexpr (std::is_same_v<T, TextInput>) {
                    input_.typeText(ev.utf8);
                } else if constexpr (std::is_same_v<T, BackspaceInput>) {
                    input_.backspace();
                } else if constexpr (std::is_same_v<T, FileInput>) {
                    input_.fileArrived(ev);
                } else if constexpr (std::is_same_v<T, ZoomInput>) {
                    input_.zoomed(ev);
                } else if constexpr (std::is_same_v<T, FocusInput>) {
                    // Stores are committed before onDeactivate runs, and also when there is no
                    // lifecycle service.
                    if (!ev.active && services_.stores) services_.stores->commitAll();
                    if (services_.lifecycle) {
                        auto& handler = ev.active ? services_.lifecycle->onActivate
                                                  : services_.lifecycle->onDeactivate;
                        if (handler) handler();
                    }
                }
            },
            e);
    }
}

}  // namespace tv

/*
 * Counts a round's seconds in AppRoot. Starting clears the counter and sets a one-second timer
 * going; its handler shows the count, advances it and rewrites sessionlength. Stopping halts the
 * timer but leaves both values for later readers.
 */
#include "session/PlayTimeClock.h"

#include "app/AppRoot.h"
#include "platform/core/Runtime.h"
#include "platform/core/TextBox.h"

namespace tavora {

std::string doubleDigitFormat(long long n) {
    return n < 10 ? "0" + std::to_string(n) : std::to_string(n);
}

std::string convertToHHMMSS(long long seconds) {
    const long long s = seconds % 60;
    const long long m = (seconds % 3600) / 60;
    const long long h = seconds / 3600;
    // The hour part and its colon vanish together at zero. Hours have no upper limit: 360000
    // seconds give "100:00:00".
    const std::string hours = h == 0 ? "" : doubleDigitFormat(h) + ":";
    return hours + doubleDigitFormat(m) + ":" + doubleDigitFormat(s);
}

void startPlayTimeClock(AppRoot& root) {
    stopPlayTimeClock(root);  // one play-time clock a round, whatever came before
    root.fl_SecondsToCountDown_datanew = 0;
    root.fl_CountDownTimerInstance_datanew = root.runtime.scheduler().makeTimer(1000, 0);
    root.fl_CountDownTimerInstance_datanew->onTick(
        root.weak_from_this(), [&root](tv::Timer&) { fl_CountDownTimerHandler_datanew(root); });
    root.fl_CountDownTimerInstance_datanew->start();
}

void fl_CountDownTimerHandler_datanew(AppRoot& root) {
    // The clock keeps counting on a screen that has no timer_txt.
    if (auto* text = root.itemAs<tv::TextBox>("timer_txt"))
        text->setText(std::to_string(root.fl_SecondsToCountDown_datanew));
    ++root.fl_SecondsToCountDown_datanew;
    root.sessionlength = convertToHHMMSS(root.fl_SecondsToCountDown_datanew);
}

void stopPlayTimeClock(AppRoot& root) {
    // The pointer may still be empty, as startPlayTimeClock stops before it creates the first
    // timer.
    if (root.fl_CountDownTimerInstance_datanew) root.fl_CountDownTimerInstance_datanew->stop();
}

}  // namespace tavora

#pragma once
// The play-time clock of a round: one tick a second from the round's first question to the
// result screen, in whole seconds and as text for the reports.
#include <string>

namespace tavora {

class AppRoot;

// "05" for 5, "42" for 42, "123" for 123.
std::string doubleDigitFormat(long long n);
// MM:SS below an hour, HH:MM:SS from one hour on: 75 -> "01:15", 3725 -> "01:02:05".
std::string convertToHHMMSS(long long seconds);

// Starts a new play-time clock from 0, replacing any clock still running.
void startPlayTimeClock(AppRoot& root);
void fl_CountDownTimerHandler_datanew(AppRoot& root);
void stopPlayTimeClock(AppRoot& root);

}  // namespace tavora

#pragma once
// The three usage reports to the account web service: device registration, sign-in record and
// round details. The replies are not used; the first two are fire and forget, the round details
// wait in the report queue until the service has them (reporting/ReportQueue.h).
#include <string>

#include "platform/services/Clock.h"

namespace tavora {

class AppRoot;

inline constexpr const char* kAppVersion = "1.1.1";

// Today's local date as month-day-year, no leading zeros: 7 March 2026 is "3-7-2026".
std::string playedDate(const tv::LocalDateTime& today);

// The completion and failure callbacks of each report; none changes anything.
void userapnsonDB(AppRoot& root, const std::string& reply);
void CheckConnectivityapns(AppRoot& root);
void userhistoryonDB(AppRoot& root, const std::string& reply);
void CheckConnectivityhistory(AppRoot& root);

}  // namespace tavora

#pragma once
// The three usage reports to the account web service: device registration, sign-in record and
// round details. Fire and forget: the replies are not used and nothing is queued or sent again.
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
void usersessiononDB(AppRoot& root, const std::string& reply);
void CheckConnectivitySession(AppRoot& root);

}  // namespace tavora

// AddAPNSDevice, AddUserLoginHistory and AddSessionDetails: parameters in the order the service
// expects them, every value percent-encoded by the request form.
#include "reporting/UsageReports.h"

#include "account/ServiceRequest.h"
#include "app/AppRoot.h"
#include "app/Modules.h"
#include "platform/core/Runtime.h"
#include "reporting/ReportQueue.h"
#include "reporting/ScoreReports.h"

namespace tavora {

namespace {

// The signed-in user's id; the empty text before any login has stored one.
std::string storedUserId(AppRoot& root) {
    // The pointer is tested first because a report may be sent before any score store exists; a
    // store without the key gives the same empty text.
    return root.ScoreDetails ? root.ScoreDetails->readText("zandriluserid").value_or("") : "";
}

// Common path of the three reports: it hands the method and its parameters to callService and
// binds root to the plain function pointers. Both pointers are called without a null test, so each
// report must pass two real functions.
void report(AppRoot& root, const char* method, const ServiceParams& params,
            void (*done)(AppRoot&, const std::string&), void (*failed)(AppRoot&)) {
    // The callbacks hold root by bare reference, so they may only run while it lives. The owner,
    // made from root's weak pointer, goes with the request without keeping root alive.
    tv::Owner owner(root.weak_from_this());
    callService(
        root, method, params, owner, [&root, done](const std::string& body) { done(root, body); },
        [&root, failed] { failed(root); });
}

}  // namespace

std::string playedDate(const tv::LocalDateTime& today) {
    return std::to_string(today.month) + "-" + std::to_string(today.day) + "-" +
           std::to_string(today.year);
}

void sendDeviceRegistration(AppRoot& root) {
    // UserId is a fixed "0", so the registration describes the device and not an account, even if
    // someone is signed in. The three push settings are constants too and are not read from the
    // device.
    report(root, "AddAPNSDevice",
           {{"ProductId", kProductNumber},
            {"DeviceToken", root.DeviceTokenUDID},
            {"OSPlateform", root.DeviceOSPlateform},
            {"OSVersion", root.DeviceOSVersion},
            {"AppVersion", kAppVersion},
            {"DeviceName", root.DeviceProductName},
            {"Pushbadge", "enabled"},
            {"PushAlert", "enabled"},
            {"PushSound", "enabled"},
            {"UserId", "0"}},
           userapnsonDB, CheckConnectivityapns);
}

void sendLoginHistory(AppRoot& root) {
    ServiceParams params = {
        {"ProductId", kProductNumber},       {"DeviceToken", root.DeviceTokenUDID},
        {"UserId", storedUserId(root)},      {"OSPlateform", root.DeviceOSPlateform},
        {"OSVersion", root.DeviceOSVersion}, {"AppVersion", kAppVersion}};
    // Each coordinate is tested by itself and left out when unset or empty, so the request never
    // carries a blank one. They are appended last to keep the order of the fixed parameters.
    if (root.lon && !root.lon->empty()) params.emplace_back("Longitude", *root.lon);
    if (root.lat && !root.lat->empty()) params.emplace_back("Latitude", *root.lat);
    report(root, "AddUserLoginHistory", params, userhistoryonDB, CheckConnectivityhistory);
}

// Unlike the other two, it waits in the store until the service has it (reporting/ReportQueue.h).
void sendSessionDetails(AppRoot& root) {
    tv::Clock* clock = root.runtime.services().clock;
    ServiceParams params = {
        {"DeviceToken", root.DeviceTokenUDID},
        {"UserId", storedUserId(root)},
        {"ProductId", kProductNumber},
        {"GetScore", std::to_string(root.countScore)},
        {"TotalScore", "30"},
        {"PlayedDate", playedDate(clock ? clock->localNow() : tv::LocalDateTime{})},
        {"SessionLength", root.sessionlength}};
    if (root.reportQueue)
        root.reportQueue->send(ReportQueue::Server::Account,
                               serviceUrl("", "AddSessionDetails", params));
}

void userapnsonDB(AppRoot&, const std::string&) {}
void CheckConnectivityapns(AppRoot&) {}
void userhistoryonDB(AppRoot&, const std::string&) {}
void CheckConnectivityhistory(AppRoot&) {}

}  // namespace tavora

/*
 * Answers device questions from public fields that a test sets, and keeps what the app asked for
 * so the test can check it afterwards. Queries read those fields at each call, so a change shows
 * in the next answer. Location changes are also pushed to registered callbacks, and an exit
 * request goes to the recorder instead of ending the process.
 */
#include "platform/headless/ScriptedDevice.h"

#include <fstream>
#include <iterator>

namespace tv {

ScriptedNetwork::ScriptedNetwork() {
    NetworkInterface wifi;
    wifi.name = "wlan0";
    wifi.displayName = "Wi-Fi";
    wifi.hardwareAddress = "02:1A:2B:3C:4D:5E";
    wifi.addresses = {"192.168.1.23"};
    wifi.active = true;
    interfaces.push_back(wifi);
}

std::optional<std::vector<NetworkInterface>> ScriptedNetwork::list() {
    if (!canList) return std::nullopt;
    return interfaces;
}

void ScriptedLocation::report(const GeoPosition& at) {
    if (started && onUpdate) onUpdate(at);
}

LocationPermission ScriptedLocation::permission() {
    if (!asked) return LocationPermission::NotAsked;
    return isPermitted ? LocationPermission::Allowed : LocationPermission::Denied;
}

void ScriptedLocation::setPermitted(bool permitted) {
    setPermission(permitted ? LocationPermission::Allowed : LocationPermission::Denied);
}

// Both flags are set before the callback runs, so a listener that calls permission() already gets
// the new answer.
void ScriptedLocation::setPermission(LocationPermission permission) {
    asked = permission != LocationPermission::NotAsked;
    isPermitted = permission == LocationPermission::Allowed;
    if (onPermissionChange) onPermissionChange(permission);
}

std::optional<std::string> ScriptedNatives::call(const std::string& extension,
                                                 const std::string& function) {
    // Noted before the lookup, so unanswered calls are listed too; results are keyed by function
    // alone, whatever the extension.
    calls.push_back(extension + "." + function);
    auto it = results.find(function);
    if (it == results.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> FixtureFiles::readText(const std::string& path) {
    if (auto it = fixtures.find(path); it != fixtures.end()) return it->second;
    if (!realFileSystem) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void RecordingLifecycle::exit() {
    exited = true;
    recorder_.record(Event(Event::Kind::Exit));
}

}  // namespace tv

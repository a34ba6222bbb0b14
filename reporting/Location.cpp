#include "reporting/Location.h"

#include <charconv>
#include <cmath>
#include <string>

#include "app/AppRoot.h"
#include "app/Modules.h"
#include "platform/core/Runtime.h"

namespace tavora {

namespace {

// The shortest decimal text that reads back as the same number, never in exponent form.
std::string decimalText(double degrees) {
    char buf[400];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, degrees, std::chars_format::fixed);
    return ec == std::errc() ? std::string(buf, end) : std::to_string(degrees);
}

}  // namespace

void GeolocationTest(AppRoot& root) {
    tv::LocationSource* location = root.runtime.services().location;
    if (!location || !location->supported()) return;
    tv::Owner owner(root.weak_from_this());
    location->onPermissionChange =
        tv::guarded(owner, [&root](tv::LocationPermission now) { geoStatusHandler(root, now); });
    location->onUpdate =
        tv::guarded(owner, [&root](const tv::GeoPosition& at) { geoUpdateHandler(root, at); });
    // Not yet asked is not denied: starting is what makes a phone ask.
    if (location->permission() != tv::LocationPermission::Denied) location->start();
}

void geoStatusHandler(AppRoot& root, tv::LocationPermission now) {
    tv::LocationSource* location = root.runtime.services().location;
    if (!location) return;
    if (now == tv::LocationPermission::Allowed) location->start();
    if (now == tv::LocationPermission::Denied) location->stop();
}

void geoUpdateHandler(AppRoot& root, const tv::GeoPosition& at) {
    // A source that cannot fix a position may report no number; that is no position.
    if (!std::isfinite(at.latitude) || !std::isfinite(at.longitude)) return;
    root.lat = decimalText(at.latitude);
    root.lon = decimalText(at.longitude);
}

void startLocation(AppRoot& root) { GeolocationTest(root); }

}  // namespace tavora

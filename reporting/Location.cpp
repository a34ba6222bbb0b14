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
        tv::guarded(owner, [&root](bool permitted) { geoStatusHandler(root, permitted); });
    location->onUpdate =
        tv::guarded(owner, [&root](const tv::GeoPosition& at) { geoUpdateHandler(root, at); });
    if (location->permitted()) location->start();
}

void geoStatusHandler(AppRoot& root, bool permitted) {
    tv::LocationSource* location = root.runtime.services().location;
    if (!location) return;
    if (permitted)
        location->start();
    else
        location->stop();
}

void geoUpdateHandler(AppRoot& root, const tv::GeoPosition& at) {
    // A source that cannot fix a position may report no number; that is no position.
    if (!std::isfinite(at.latitude) || !std::isfinite(at.longitude)) return;
    root.lat = decimalText(at.latitude);
    root.lon = decimalText(at.longitude);
}

void startLocation(AppRoot& root) { GeolocationTest(root); }

}  // namespace tavora

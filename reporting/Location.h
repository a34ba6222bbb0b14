#pragma once
// The location source that feeds the sign-in record: lat and lon hold the last position, as
// decimal text, from the first update on; a device without a location service never sets them.

namespace tv {
struct GeoPosition;
enum class LocationPermission;
}  // namespace tv

namespace tavora {

class AppRoot;

// Starts the location source once per run: listens for updates unless access is denied now (not
// yet asked included), and for permission changes.
void GeolocationTest(AppRoot& root);
// Access denied: stop listening for updates; allowed: listen (again); back to not yet asked:
// nothing changes.
void geoStatusHandler(AppRoot& root, tv::LocationPermission now);
// A new position: lat and lon as decimal text.
void geoUpdateHandler(AppRoot& root, const tv::GeoPosition& at);

}  // namespace tavora

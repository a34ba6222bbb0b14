#pragma once
// What the game may ask of the device: its processor and system, network interfaces, location,
// native extensions, local files, and the app's lifecycle.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tv {

class DeviceQueries {
  public:
    virtual ~DeviceQueries() = default;
    virtual std::string cpuArchitecture() = 0;  // "ARM", "x86", ...
    virtual std::string osDescription() = 0;    // e.g. "Linux 6.1.0 x86_64"
    // Bytes of the app's package loaded so far and in all (equal when it is fully present).
    virtual double packageBytesLoaded() = 0;
    virtual double packageBytesTotal() = 0;
};

struct NetworkInterface {
    std::string name;
    std::string displayName;
    std::string hardwareAddress;  // "AA:BB:CC:DD:EE:FF", "" when none
    std::vector<std::string> addresses;
    bool active = false;
};

class NetworkInterfaces {
  public:
    virtual ~NetworkInterfaces() = default;
    // nullopt when the platform cannot list them.
    virtual std::optional<std::vector<NetworkInterface>> list() = 0;
};

struct GeoPosition {
    double latitude = 0, longitude = 0;
};

// What the user has said about the app's use of location. A phone asks at the first use, so until
// then the answer is neither yes nor no.
enum class LocationPermission { NotAsked, Allowed, Denied };

class LocationSource {
  public:
    virtual ~LocationSource() = default;
    virtual bool supported() = 0;
    virtual LocationPermission permission() = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
    std::function<void(const GeoPosition&)> onUpdate;
    std::function<void(LocationPermission)> onPermissionChange;
};

class NativeExtensions {
  public:
    virtual ~NativeExtensions() = default;
    // Calls `function` of extension `extension`; nullopt when it is missing or fails.
    virtual std::optional<std::string> call(const std::string& extension,
                                            const std::string& function) = 0;
};

class Files {
  public:
    virtual ~Files() = default;
    virtual std::optional<std::string> readText(const std::string& path) = 0;
};

// The app's life on the device: activate/deactivate (front and background), keep-awake, exit.
class AppLifecycle {
  public:
    virtual ~AppLifecycle() = default;
    virtual void keepAwake(bool awake) = 0;
    virtual void exit() = 0;
    std::function<void()> onActivate;
    std::function<void()> onDeactivate;
};

}  // namespace tv

#pragma once
// What the desktop tells the game about itself: processor, system, network interfaces, the
// device identifier; location is not offered on the desktop.
#include <ifaddrs.h>

#include <string>

#include "platform/services/Device.h"

namespace tv {

// How far the app's package has been made ready for use, in bytes.
class PackageProgress {
  public:
    virtual ~PackageProgress() = default;
    virtual double bytesLoaded() const = 0;
    virtual double bytesTotal() const = 0;
};

class DeviceInfo : public DeviceQueries {
  public:
    // The package is the asset folder. With a progress it is loaded as far as that says (the
    // window's preload); without one it is fully present.
    explicit DeviceInfo(std::string assetDir, const PackageProgress* progress = nullptr)
        : assetDir_(std::move(assetDir)), progress_(progress) {}
    std::string cpuArchitecture() override;
    std::string osDescription() override;
    double packageBytesLoaded() override {
        return progress_ ? progress_->bytesLoaded() : packageBytes();
    }
    double packageBytesTotal() override {
        return progress_ ? progress_->bytesTotal() : packageBytes();
    }

  private:
    double packageBytes();
    std::string assetDir_;
    const PackageProgress* progress_;
    double packageBytes_ = 0;
};

// "ARM" for arm and aarch64 machines, "x86" for the x86 family, else the machine name.
std::string architectureName(const std::string& machine);

// The machine's interfaces as the game sees them. A desktop has no display names of the system's
// own (a phone names its Wi-Fi "WIFI") and gives no hardware address: any interface may be given
// any name on Linux, "WIFI" included, and the game would send that interface's address out.
class PosixNetworkInterfaces : public NetworkInterfaces {
  public:
    std::optional<std::vector<NetworkInterface>> list() override;
};

// The interfaces of a getifaddrs list, in the list's order, each with its IPv4 and IPv6 addresses:
// the kernel's name, no display name and no hardware address.
std::vector<NetworkInterface> interfacesFrom(const ifaddrs* list);

class NoLocation : public LocationSource {
  public:
    bool supported() override { return false; }
    LocationPermission permission() override { return LocationPermission::Denied; }
    void start() override {}
    void stop() override {}
};

// The one extension the desktop build ships: the device identifier. Its "getDeviceimei" gives an
// identifier derived from the machine id by a keyed hash, so the raw machine id never leaves it.
class NativeExtensionsDesktop : public NativeExtensions {
  public:
    static constexpr const char* kIdentifierFunction = "getDeviceimei";
    // `machineIdFiles`: where to look for the machine id, first found wins.
    explicit NativeExtensionsDesktop(
        std::vector<std::string> machineIdFiles = {"/etc/machine-id", "/var/lib/dbus/machine-id"})
        : machineIdFiles_(std::move(machineIdFiles)) {}
    std::optional<std::string> call(const std::string& extension,
                                    const std::string& function) override;

  private:
    std::vector<std::string> machineIdFiles_;
};

// The identifier for a machine id: 32 hex digits, the same for the same id, unrelated to it.
std::string deviceIdentifierFor(const std::string& machineId);

}  // namespace tv

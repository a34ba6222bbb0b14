#pragma once
// The wrapper of the device-identifier extension: one instance, reached through its class-level
// accessor, which alone may construct it.
#include <memory>
#include <optional>
#include <string>

namespace tv {
class NativeExtensions;
}

namespace tavora {

// What the extension's "getDeviceimei" returns.
class DeviceStats {
  public:
    explicit DeviceStats(std::string imei = "") : imei_(std::move(imei)) {}
    const std::string& imei() const { return imei_; }

  private:
    std::string imei_;
};

class Deviceimei {
  public:
    static constexpr const char* kExtensionId = "org.tavora.deviceimei";
    static constexpr const char* kIdentifierFunction = "getDeviceimei";
    static constexpr const char* kDirectConstruction = "Error! Class can't be instantiated";

    // The single instance, made on first use. The root holds it for the run; the class keeps it
    // weakly, so a later run in the same process (as the tests start) opens its own platform's.
    static std::shared_ptr<Deviceimei> deviceimei(tv::NativeExtensions* platform);

    // Only the accessor may construct; anywhere else this throws std::logic_error with
    // kDirectConstruction and creates nothing.
    explicit Deviceimei(tv::NativeExtensions* platform);

    // The extension's record, or none when the extension is missing or gives no identifier.
    std::optional<DeviceStats> deviceinfo();

    static bool creationPermitted() { return permit_; }

  private:
    // The opened extension: the platform's extensions and this one's id.
    struct ExtensionContext {
        tv::NativeExtensions* platform = nullptr;
        std::string id;
    };

    static bool permit_;
    static std::weak_ptr<Deviceimei> instance_;
    ExtensionContext extContext;
};

}  // namespace tavora

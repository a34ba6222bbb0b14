#pragma once
// The device as the headless backend pretends it to be: every answer settable by a test.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless/Events.h"
#include "platform/services/Device.h"

namespace tv {

class ScriptedDevice : public DeviceQueries {
  public:
    std::string cpuArchitecture() override { return cpu; }
    std::string osDescription() override { return os; }
    double packageBytesLoaded() override { return bytesLoaded; }
    double packageBytesTotal() override { return bytesTotal; }

    std::string cpu = "x86";
    std::string os = "Linux 6.1.0 x86_64";
    double bytesLoaded = 4'200'000, bytesTotal = 4'200'000;  // the package is complete
};

// One Wi-Fi interface, or (canList = false) a platform that cannot list its interfaces.
class ScriptedNetwork : public NetworkInterfaces {
  public:
    ScriptedNetwork();
    std::optional<std::vector<NetworkInterface>> list() override;
    std::vector<NetworkInterface> interfaces;
    bool canList = true;
};

// Location is absent, as on a desktop, until a test makes it supported and permitted.
class ScriptedLocation : public LocationSource {
  public:
    bool supported() override { return isSupported; }
    LocationPermission permission() override;
    void start() override { started = true; }
    void stop() override { started = false; }

    // A position fix while started.
    void report(const GeoPosition& at);
    void setPermitted(bool permitted);
    // A phone's answer, "not yet asked" included.
    void setPermission(LocationPermission permission);

    bool isSupported = false;
    bool isPermitted = false;
    bool asked = true;  // false: the user has not been asked yet (isPermitted is then unused)
    bool started = false;
};

// Native extension calls answered from a map of function name to result.
class ScriptedNatives : public NativeExtensions {
  public:
    ScriptedNatives() { results["getDeviceimei"] = "headless-device-0001"; }
    std::optional<std::string> call(const std::string& extension,
                                    const std::string& function) override;
    std::map<std::string, std::string> results;
    std::vector<std::string> calls;  // "extension.function", in order
};

// Files from a fixture map; optionally the real file system for paths not in it.
class FixtureFiles : public Files {
  public:
    std::optional<std::string> readText(const std::string& path) override;
    std::map<std::string, std::string> fixtures;
    bool realFileSystem = false;
};

class RecordingLifecycle : public AppLifecycle {
  public:
    explicit RecordingLifecycle(Recorder& recorder) : recorder_(recorder) {}
    void keepAwake(bool awake) override { awakeRequests.push_back(awake); }
    void exit() override;

    bool awake() const { return !awakeRequests.empty() && awakeRequests.back(); }
    std::vector<bool> awakeRequests;
    bool exited = false;

  private:
    Recorder& recorder_;
};

}  // namespace tv

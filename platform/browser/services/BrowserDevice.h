#pragma once
// The device as the browser build shows it to the game (device.lib.js): processor family and
// system from the user agent, the properties text in the desktop's line format, no network
// interfaces (no hardware address leaves the browser), links handed to the browser, and the
// device identifier: a random id made once and kept in the store, never derived from the device.
#include <functional>
#include <optional>
#include <string>

#include "platform/browser/services/BrowserFacts.h"
#include "platform/services/Services.h"

namespace tv::browser {

// The facts the browser tells every page, read once.
const BrowserFacts& browserFacts();

class BrowserDevice : public DeviceQueries {
  public:
    std::string cpuArchitecture() override { return architectureOf(browserFacts()); }
    std::string osDescription() override { return osDescriptionOf(browserFacts()); }
    double packageBytesLoaded() override { return loaded ? loaded() : 1; }
    double packageBytesTotal() override { return total ? total() : 1; }
    std::function<double()> loaded, total;  // the loading bar's figures, where there is one
};

// An empty list: the browser tells no page of the device's interfaces or hardware address.
class NoNetworkInterfaces : public NetworkInterfaces {
  public:
    std::optional<std::vector<NetworkInterface>> list() override {
        return std::vector<NetworkInterface>{};
    }
};

// "getDeviceimei": 32 hex digits from the browser's cryptographic random numbers, made on the
// first call and kept in the store `device` (key `identifier`), so it stays the same from visit
// to visit until the site's data is cleared. In a browser that keeps no data it lasts a visit.
class BrowserNatives : public NativeExtensions {
  public:
    static constexpr const char* kIdentifierFunction = "getDeviceimei";
    explicit BrowserNatives(StoreProvider& stores) : stores_(stores) {}
    std::optional<std::string> call(const std::string& extension,
                                    const std::string& function) override;

  private:
    StoreProvider& stores_;
};

// True for 32 lower-case hex digits, the identifier's form.
bool isIdentifier(const std::string& text);

// The files service with the device properties file answered from the browser's facts.
class PropertiesFiles : public Files {
  public:
    explicit PropertiesFiles(Files* inner) : inner_(inner) {}
    std::optional<std::string> readText(const std::string& path) override;

  private:
    Files* inner_;
};

// http and https links in a new tab of their own (no opener, no referrer); mailto: and market:
// to the system's handler. Anything else is refused, as on the desktop.
class BrowserUrlOpener : public UrlOpener {
  public:
    bool open(const std::string& url) override;
};

}  // namespace tv::browser

#pragma once
// The desktop has no Android build properties file. So that the same reader runs everywhere, the
// desktop backend offers one, in the same line format, built from the desktop's own facts.
#include <map>
#include <optional>
#include <string>

#include "platform/sdl/DesktopServices.h"

namespace tv {

inline constexpr const char* kBuildPropertiesPath = "/system/build.prop";

struct DesktopFacts {
    std::string sysname, release, version, machine;  // uname, without the host name
    std::map<std::string, std::string> osRelease;    // /etc/os-release: NAME, VERSION_ID, ...
    std::map<std::string, std::string> dmi;  // /sys/class/dmi/id: sys_vendor, product_name, ...
    int dpi = 0;                             // the first display's density; 0 when unknown
};

DesktopFacts readDesktopFacts();
// The facts as "key=value" lines; a fact the desktop does not have gives no line, and a value
// loses what the format cannot carry ("=", "#", line breaks).
std::string desktopBuildProperties(const DesktopFacts& facts);
// KEY=value lines of an os-release file, quotes removed.
std::map<std::string, std::string> parseOsRelease(const std::string& text);

// The real files, and the build properties built from the desktop where that file does not exist.
class DesktopFiles : public StdFiles {
  public:
    std::optional<std::string> readText(const std::string& path) override;
};

}  // namespace tv

/*
 * Builds an Android-style property text from what the desktop says about itself.
 * DesktopFiles::readText() steps in only for the build properties path, and only when no such file
 * exists; it then has readDesktopFacts() gather kernel, distribution, hardware and display facts
 * and desktopBuildProperties() turn them into lines. A source that cannot be read leaves its facts
 * empty, so a partial set still gives a usable text. The facts are gathered anew at each such
 * read.
 */
#include "platform/sdl/DesktopProperties.h"

#include <SDL.h>
#include <sys/utsname.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

namespace tv {

namespace {

// A file that cannot be opened gives an empty string, which readDesktopFacts() takes as an absent
// fact.
std::string firstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// Cuts at the first hyphen: "6.1.0-13-amd64" gives "6.1.0". Without one, find() returns npos and
// substr() keeps the whole text.
std::string withoutBuildSuffix(const std::string& release) {
    return release.substr(0, release.find('-'));
}

// A value the line format can carry: no "=", "#" or line break, no spaces at either end.
std::string carried(std::string value) {
    // Replaced by spaces before the trim, so one at either end disappears: "=A=B" becomes "A B".
    for (char& c : value)
        if (c == '=' || c == '#' || c == '\n' || c == '\r') c = ' ';
    std::size_t start = value.find_first_not_of(" \t");
    if (start == std::string::npos) return "";
    return value.substr(start, value.find_last_not_of(" \t") - start + 1);
}

std::string get(const std::map<std::string, std::string>& m, const char* key) {
    auto it = m.find(key);
    return it == m.end() ? std::string() : it->second;
}

}  // namespace

std::map<std::string, std::string> parseOsRelease(const std::string& text) {
    std::map<std::string, std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // The first "=" splits the line, so later ones stay in the value.
        std::size_t eq = line.find('=');
        if (line.empty() || line[0] == '#' || eq == std::string::npos) continue;
        std::string value = line.substr(eq + 1);
        // Only a matching pair is removed; the size check stops a lone quote from counting as both
        // ends.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        out[line.substr(0, eq)] = value;
    }
    return out;
}

DesktopFacts readDesktopFacts() {
    DesktopFacts facts;
    utsname u{};
    if (uname(&u) == 0) {
        facts.sysname = u.sysname;
        facts.release = u.release;
        facts.version = u.version;
        facts.machine = u.machine;
    }
    // The first file that opens is used alone; the two are not merged.
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        std::ifstream in(path);
        if (!in) continue;
        facts.osRelease = parseOsRelease(std::string{std::istreambuf_iterator<char>(in), {}});
        break;
    }
    // Only the world-readable identity of the machine; never its serial numbers or ids.
    for (const char* name :
         {"sys_vendor", "product_name", "product_family", "product_version", "board_name"}) {
        std::string value = firstLine(std::string("/sys/class/dmi/id/") + name);
        if (!value.empty()) facts.dmi[name] = value;
    }
    float ddpi = 0;
    // SDL can answer only once its video part is up; otherwise dpi stays 0 and no density line is
    // written.
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 &&
        ddpi > 0)
        facts.dpi = static_cast<int>(std::lround(ddpi));
    return facts;
}

std::string desktopBuildProperties(const DesktopFacts& f) {
    // VERSION_ID is preferred for the release line, with the kernel's number as fallback; the sdk
    // line carries the kernel's number in either case.
    std::string versionId = get(f.osRelease, "VERSION_ID");
    const std::vector<std::pair<const char*, std::string>> lines = {
        {"net.bt.name", f.sysname},
        {"ro.build.version.release", versionId.empty() ? withoutBuildSuffix(f.release) : versionId},
        {"ro.build.display.id", get(f.osRelease, "PRETTY_NAME")},
        {"ro.build.version.sdk", withoutBuildSuffix(f.release)},
        {"ro.build.description",
         f.sysname.empty() ? "" : f.sysname + " " + f.release + " " + f.version + " " + f.machine},
        {"ro.product.model", get(f.dmi, "product_name")},
        {"ro.product.brand", get(f.dmi, "sys_vendor")},
        {"ro.product.name", get(f.dmi, "product_family")},
        {"ro.product.version", get(f.dmi, "product_version")},
        {"ro.product.board", get(f.dmi, "board_name")},
        {"ro.product.cpu.abi", f.machine},
        {"ro.product.manufacturer", get(f.dmi, "sys_vendor")},
        {"ro.sf.lcd_density", f.dpi > 0 ? std::to_string(f.dpi) : ""},
    };
    std::string text = "# made by the desktop backend from the system's own facts\n";
    for (const auto& [key, value] : lines) {
        std::string shown = carried(value);
        if (!shown.empty()) text += std::string(key) + "=" + shown + "\n";
    }
    return text;
}

std::optional<std::string> DesktopFiles::readText(const std::string& path) {
    if (path == kBuildPropertiesPath && !std::filesystem::exists(path))
        return desktopBuildProperties(readDesktopFacts());
    return StdFiles::readText(path);
}

}  // namespace tv

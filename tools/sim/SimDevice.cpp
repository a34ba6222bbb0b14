// The commands that script the device: its identifier, properties file, interfaces, system,
// location service, position and local date.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/headless/VirtualClock.h"
#include "tools/sim/InterfaceList.h"
#include "tools/sim/SimSession.h"

namespace tavora::sim {

namespace {

// The key under which the properties text is filed, shared by setting and erasing it.
constexpr const char* kPropertiesFile = "/system/build.prop";

// Cuts at the first run of spaces: "props a b" gives "props" and "a b". A leading space would give
// an empty first word; the arguments from handle come without one.
std::pair<std::string, std::string> splitWord(const std::string& s) {
    std::size_t end = s.find(' ');
    if (end == std::string::npos) return {s, {}};
    std::size_t rest = s.find_first_not_of(' ', end);
    return {s.substr(0, end), rest == std::string::npos ? std::string() : s.substr(rest)};
}

// The whole text has to be a number. strtod also reads "nan" and "inf", and a NaN would slip
// through the range test in position, since its comparisons are all false.
std::optional<double> finiteNumber(const std::string& s) {
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (*end || !std::isfinite(v)) return std::nullopt;
    return v;
}

bool leapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

std::optional<tv::LocalDateTime> dateTime(const std::string& s) {
    tv::LocalDateTime at;
    char tail = 0;
    // The trailing %c catches leftovers: "2024-02-29 12:00:00" fills six fields, while a "Z" at
    // the end makes seven and is refused. The widths are upper limits, so "2024-2-9 1:2:3" is read
    // too.
    if (std::sscanf(s.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &at.year, &at.month, &at.day, &at.hour,
                    &at.minute, &at.second, &tail) != 6)
        return std::nullopt;
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (at.year < 1970 || at.month < 1 || at.month > 12 || at.day < 1) return std::nullopt;
    // The month was checked above, as it indexes the table here. The bool adds one day: February
    // 2024 allows 28 + 1 = 29.
    if (at.day > days[at.month - 1] + (at.month == 2 && leapYear(at.year))) return std::nullopt;
    if (at.hour > 23 || at.minute > 59 || at.second > 59) return std::nullopt;
    return at;
}

}  // namespace

// Sets up what the game will find on the device, so it is refused once the harness has started.
SimSession::Answer SimSession::device(const std::string& args) {
    if (harness_.started()) return failed("device commands come before start");
    auto [what, rest] = splitWord(args);
    tv::Headless& device = harness_.headless();
    if (what == "udid") {
        // "missing" removes the entry, while an empty argument stores an empty text.
        if (rest == "missing")
            device.natives().results.erase("getDeviceimei");
        else
            device.natives().results["getDeviceimei"] = rest;
        return {};
    }
    if (what == "props") {
        if (rest == "missing") {
            device.files().fixtures.erase(kPropertiesFile);
            return {};
        }
        // The file is read now, in binary so that line endings stay as they are; later changes to
        // it have no effect until the command is given again.
        std::ifstream in(rest, std::ios::binary);
        if (rest.empty() || !in) return failed("cannot read the properties file " + rest);
        device.files().fixtures[kPropertiesFile] =
            std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        return {};
    }
    if (what == "interfaces") {
        if (rest == "error") {
            // The earlier list stays in place; a later valid list turns canList on again. Text
            // that fails to parse changes neither.
            device.network().canList = false;
            return {};
        }
        std::string error;
        auto list = parseInterfaceList(rest, error);
        if (!list) return failed("device interfaces: " + error);
        device.network().canList = true;
        device.network().interfaces = *list;
        return {};
    }
    if (what == "os") {
        device.device().os = rest;
        return {};
    }
    if (what == "location") {
        auto& location = device.location();
        if (rest != "none" && rest != "allowed" && rest != "denied")
            return failed("device location is none, allowed or denied");
        // "none" clears both flags, "denied" leaves the service supported but not permitted, and
        // "allowed" sets both.
        location.isSupported = rest != "none";
        location.isPermitted = rest == "allowed";
        return {};
    }
    return failed("device udid|props|interfaces|os|location ...");
}

// Has no start check, so the date can be set before the start and during a run.
SimSession::Answer SimSession::date(const std::string& args) {
    auto at = dateTime(args);
    if (!at) return failed("date needs YYYY-MM-DD HH:MM:SS");
    harness_.headless().clock().setLocal(*at);
    return {};
}

// Changes the permission during a run; the state before the start is set by "device location".
SimSession::Answer SimSession::location(const std::string& args) {
    if (!harness_.started()) return failed("location comes after start");
    if (args != "allowed" && args != "denied") return failed("location is allowed or denied");
    harness_.headless().location().setPermitted(args == "allowed");
    harness_.advance(0);
    return {};
}

SimSession::Answer SimSession::position(const std::string& args) {
    if (!harness_.started()) return failed("position comes after start");
    auto [lats, lons] = splitWord(args);
    auto lat = finiteNumber(lats), lon = finiteNumber(lons);
    // Latitude comes first and the limits themselves are allowed. A third word stays in lons and
    // makes it fail as a number.
    if (!lat || !lon || *lat < -90 || *lat > 90 || *lon < -180 || *lon > 180)
        return failed("position needs LAT LON in degrees");
    harness_.headless().location().report({*lat, *lon});
    harness_.advance(0);
    return {};
}

}  // namespace tavora::sim

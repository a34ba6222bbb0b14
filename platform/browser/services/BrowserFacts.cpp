/*
 * Turns the JSON of browser facts into plain values, then works out the system, processor, browser
 * and properties text from them. parseFacts fills a BrowserFacts; systemOf searches its user agent
 * for known words, and the architecture, the system description and the properties text each start
 * from that result. The text helpers give an empty string for what they can't find, which later
 * steps take as unknown. Nothing is kept between calls but a constant table of browser markers, so
 * the same facts give the same answers.
 */
#include "platform/browser/services/BrowserFacts.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

namespace tv::browser {

namespace {

// The run of `allowed` characters right after the first `marker` that has one; "" when none.
std::string runAfter(const std::string& text, const std::string& marker,
                     const char* allowed = "0123456789.") {
    for (std::size_t at = text.find(marker); at != std::string::npos;
         at = text.find(marker, at + 1)) {
        // A marker with no allowed character right after it is passed over and the search goes on.
        // For "Android " in "Android 14; K" the run starts at the 1 and stops at the semicolon,
        // giving "14".
        std::size_t from = at + marker.size();
        std::size_t to = text.find_first_not_of(allowed, from);
        if (to == std::string::npos) to = text.size();
        if (to > from) return text.substr(from, to - from);
    }
    return "";
}

// Plain ASCII ranges, so the answer doesn't hang on the locale and a negative char is simply no
// word character.
bool isWordChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// The first of `words` that stands as a word of its own in `text`.
std::string wordOf(const std::string& text, std::initializer_list<const char*> words) {
    // The order of the list decides, not the place in the text. Both neighbours must be no word
    // characters: "x64" is found in "Win64; x64)" but not inside "linux64".
    for (const char* word : words) {
        std::string w = word;
        for (std::size_t at = text.find(w); at != std::string::npos; at = text.find(w, at + 1)) {
            bool before = at == 0 || !isWordChar(text[at - 1]);
            std::size_t end = at + w.size();
            bool after = end >= text.size() || !isWordChar(text[end]);
            if (before && after) return w;
        }
    }
    return "";
}

std::string trimmed(const std::string& value) {
    std::size_t start = value.find_first_not_of(' ');
    if (start == std::string::npos) return "";
    // The length counts both ends: in " SM-T500 " the first non-space is at 1 and the last at 7,
    // so 7 characters are kept.
    return value.substr(start, value.find_last_not_of(' ') - start + 1);
}

// "Linux; Android 14; SM-T500 Build/UP1A)" -> "SM-T500": the part after the system's.
std::string androidModel(const std::string& ua) {
    std::size_t android = ua.find("Android");
    if (android == std::string::npos) return "";
    std::size_t from = ua.find(';', android);
    std::size_t close = ua.find(')', android);
    // A bracket closing before the next semicolon means the system was the last part, as in
    // "Android 10) ...". What follows that semicolon would be no model.
    if (from == std::string::npos || (close != std::string::npos && close < from)) return "";
    std::size_t to = ua.find_first_of(";)", from + 1);
    std::string model =
        trimmed(ua.substr(from + 1, to == std::string::npos ? std::string::npos : to - from - 1));
    // Drops the build number. A model without " Build/" is kept whole.
    std::size_t build = model.find(" Build/");
    if (build != std::string::npos) model = trimmed(model.substr(0, build));
    if (model == "K" || model == "wv") return "";  // the reduced user agent's stand-in
    return model;
}

// Apple's user agents write versions with underscores: "17_4" becomes "17.4".
std::string dotted(std::string version) {
    for (char& c : version)
        if (c == '_') c = '.';
    return version;
}

// A value the line format can carry: no "=", "#" or line break, no spaces at either end.
std::string carried(std::string value) {
    // Each of these characters would break the key=value line, so it becomes a space: "a=b" is
    // carried as "a b". A value left blank gives "".
    for (char& c : value)
        if (c == '=' || c == '#' || c == '\n' || c == '\r') c = ' ';
    std::size_t start = value.find_first_not_of(" \t");
    if (start == std::string::npos) return "";
    return value.substr(start, value.find_last_not_of(" \t") - start + 1);
}

// A missing key and a value of another type both read as "", so odd input can't make get throw a
// type error.
std::string text(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : "";
}

// 0 stands for a missing or non-numeric value; the screen and density steps take it as not told.
double number(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_number() ? it->get<double>() : 0;
}

bool appleTablet(const BrowserFacts& f) {
    // iPadOS asks for desktop pages as a Mac; only its touch screen tells it apart.
    return f.userAgent.find("Macintosh") != std::string::npos && f.touchPoints > 1;
}

}  // namespace

BrowserFacts parseFacts(const std::string& json) {
    BrowserFacts f;
    // The false turns exceptions off: broken JSON gives a discarded value, which is no object, and
    // the caller gets the default facts.
    nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
    if (!root.is_object()) return f;
    f.userAgent = text(root, "userAgent");
    f.platform = text(root, "platform");
    f.brand = text(root, "brand");
    f.language = text(root, "language");
    f.screenWidth = int(number(root, "screenWidth"));
    f.screenHeight = int(number(root, "screenHeight"));
    f.pixelRatio = number(root, "pixelRatio");
    f.touchPoints = int(number(root, "touchPoints"));
    return f;
}

BrowserSystem systemOf(const BrowserFacts& f) {
    const std::string& ua = f.userAgent;
    BrowserSystem s;
    // Looked for whatever the system is: "Windows NT 10.0; Win64; x64" gives "x64".
    s.machine = wordOf(ua, {"aarch64", "arm64", "armv8l", "armv7l", "armv6l", "x86_64", "x64",
                            "amd64", "i686", "i586", "i386"});
    // The order of these tests matters. Android's user agent also says "Linux" and an iPhone's
    // says "like Mac OS X", so both must be tried before those systems. An iPad posing as a Mac
    // must likewise be caught before macOS.
    if (ua.find("Android") != std::string::npos) {
        s.name = "Android";
        s.version = runAfter(ua, "Android ");
        s.model = androidModel(ua);
    } else if (std::string device = wordOf(ua, {"iPhone", "iPad", "iPod"}); !device.empty()) {
        s.name = "iOS";
        // In "CPU iPhone OS 17_4 like Mac OS X" this finds "17_4". The version is kept only if the
        // words "like Mac OS X" follow it; otherwise it stays unknown.
        std::string os = runAfter(ua, " OS ", "0123456789_");
        if (ua.find(" OS " + os + " like Mac OS X") != std::string::npos) s.version = dotted(os);
        s.model = device;
        s.maker = "Apple";
    } else if (appleTablet(f)) {
        s.name = "iOS";
        // Posing as a Mac, the user agent doesn't give the tablet's own system number, so Safari's
        // version is used in its place.
        s.version = runAfter(ua, "Version/");
        s.model = "iPad";
        s.maker = "Apple";
    } else if (ua.find("CrOS") != std::string::npos) {
        s.name = "Chrome OS";
    } else if (std::string nt = runAfter(ua, "Windows NT "); !nt.empty()) {
        s.name = "Windows";
        s.version = nt;
    } else if (ua.find("Mac OS X") != std::string::npos) {
        s.name = "macOS";
        s.version = dotted(runAfter(ua, "Mac OS X ", "0123456789_."));
        s.maker = "Apple";
    } else if (ua.find("Linux") != std::string::npos) {
        s.name = "Linux";
    } else if (!f.platform.empty()) {
        s.name = f.platform;
    }
    return s;
}

std::string architectureOf(const BrowserFacts& f) {
    BrowserSystem s = systemOf(f);
    const std::string& m = s.machine;
    // The machine word outranks the system: an Android user agent with "x86_64" answers "x86". The
    // system decides when no machine is named, and Linux or Chrome OS then gives "".
    if (m.rfind("arm", 0) == 0 || m == "aarch64") return "ARM";
    if (!m.empty()) return "x86";
    if (s.name == "Android" || s.name == "iOS") return "ARM";
    if (s.name == "Windows" || s.name == "macOS") return "x86";
    return "";
}

std::string osDescriptionOf(const BrowserFacts& f) {
    BrowserSystem s = systemOf(f);
    std::string out = s.name;
    // The space goes in only between parts, so an unknown system on a known machine gives "x86_64"
    // with no space in front.
    for (const std::string& part : {s.version, s.machine})
        if (!part.empty()) out += (out.empty() ? "" : " ") + part;
    return out;
}

std::string browserOf(const BrowserFacts& f) {
    if (!f.brand.empty()) return f.brand;
    const std::string& ua = f.userAgent;
    static const std::vector<std::pair<const char*, const char*>> browsers = {
        {"EdgA/", "Edge"},       {"Edg/", "Edge"},     {"OPR/", "Opera"},
        {"Firefox/", "Firefox"}, {"CriOS/", "Chrome"}, {"Chrome/", "Chrome"},
    };
    for (const auto& [marker, name] : browsers)
        if (std::string version = runAfter(ua, marker, "0123456789"); !version.empty())
            return std::string(name) + " " + version;
    // Comes last because Chrome's user agent says "Safari/" too. Safari's own number stands after
    // "Version/", and here the dots are kept, as in "17.4".
    if (ua.find("Safari/") != std::string::npos)
        if (std::string version = runAfter(ua, "Version/"); !version.empty())
            return "Safari " + version;
    return "";
}

std::string browserBuildProperties(const BrowserFacts& f) {
    BrowserSystem s = systemOf(f);
    std::string browser = browserOf(f);
    std::string description = browser;
    if (!s.name.empty()) description += (description.empty() ? "" : " on ") + osDescriptionOf(f);
    if (!f.language.empty()) description += ", " + f.language;
    if (f.screenWidth > 0 && f.screenHeight > 0) {
        // Room enough: two sizes of up to ten digits, a %g number and the fixed words stay under
        // 64 characters.
        char screen[64];
        std::snprintf(screen, sizeof screen, ", screen %dx%d at %gx", f.screenWidth, f.screenHeight,
                      f.pixelRatio > 0 ? f.pixelRatio : 1.0);
        description += screen;
    }
    // Android counts density from 160 dots an inch at a pixel ratio of 1; the web from 96.
    std::string density;
    // A ratio of 2.625 gives 420 on Android and 1.5 gives 144 elsewhere. With no ratio the text
    // stays empty and the density line is left out.
    if (f.pixelRatio > 0)
        density = std::to_string(std::lround(f.pixelRatio * (s.name == "Android" ? 160 : 96)));
    const std::vector<std::pair<const char*, std::string>> lines = {
        {"net.bt.name", s.name},           {"ro.build.version.release", s.version},
        {"ro.build.display.id", browser},  {"ro.build.description", description},
        {"ro.product.model", s.model},     {"ro.product.brand", s.maker},
        {"ro.product.cpu.abi", s.machine}, {"ro.product.manufacturer", s.maker},
        {"ro.sf.lcd_density", density},
    };
    std::string out = "# made by the browser backend from what the browser tells every page\n";
    for (const auto& [key, value] : lines) {
        std::string shown = carried(value);
        if (!shown.empty()) out += std::string(key) + "=" + shown + "\n";
    }
    return out;
}

}  // namespace tv::browser

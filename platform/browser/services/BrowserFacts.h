#pragma once
// What the browser says of itself, and what the game is told from it: the processor family, the
// system, and the device properties text in the desktop's line format. Only what every page is
// told anyway is used (the user-agent text and its low-entropy client hints, the language, the
// screen's size and pixel ratio, touch): nothing is asked that would single the device out.
// Pure C++, so it is tested on the desktop.
#include <string>

namespace tv::browser {

struct BrowserFacts {
    std::string userAgent;  // navigator.userAgent
    std::string platform;   // navigator.userAgentData.platform; "" where the browser has none
    std::string brand;      // the browser's brand and major version from userAgentData, if any
    std::string language;   // navigator.language
    int screenWidth = 0, screenHeight = 0;  // CSS pixels
    double pixelRatio = 0;                  // devicePixelRatio
    int touchPoints = 0;                    // navigator.maxTouchPoints
};

// The facts from the JSON the glue writes: {"userAgent": ..., "platform": ..., ...}.
BrowserFacts parseFacts(const std::string& json);

struct BrowserSystem {
    std::string name;     // "Android", "iOS", "Windows", "macOS", "Chrome OS", "Linux"; "" unknown
    std::string version;  // "14", "17.4", "10.0"; "" unknown
    std::string model;    // "SM-T500", "iPad"; "" unknown
    std::string maker;    // "Apple" for Apple's devices; "" unknown
    std::string machine;  // the processor as the user agent names it ("aarch64", "x86_64"), or ""
};

BrowserSystem systemOf(const BrowserFacts& facts);
// "ARM" for Android, Apple's phones and tablets and arm machines, "x86" for the x86 family, else
// "".
std::string architectureOf(const BrowserFacts& facts);
// "Android 14", "iOS 17.4", "Linux x86_64": the system, its version and the machine where known.
std::string osDescriptionOf(const BrowserFacts& facts);
// "Chrome 120", "Firefox 121", "Safari 17.4"; "" unknown.
std::string browserOf(const BrowserFacts& facts);
// The device properties as "key=value" lines; a fact the browser does not tell gives no line.
std::string browserBuildProperties(const BrowserFacts& facts);

}  // namespace tv::browser

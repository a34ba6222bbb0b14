// What the game learns from what a browser tells every page: the processor family (which turns
// on the activate/deactivate handling), the system, and the properties lines.
#include <gtest/gtest.h>

#include "platform/browser/services/BrowserFacts.h"

namespace {

using tv::browser::BrowserFacts;

// Fills in just the user agent and touch points; the other facts keep their defaults until a test
// sets them.
BrowserFacts facts(std::string ua, int touchPoints = 0) {
    BrowserFacts f;
    f.userAgent = std::move(ua);
    f.touchPoints = touchPoints;
    return f;
}

// One row of the table: the first two fields are what the browser tells, the rest what must be
// worked out from it. An empty expected text means the fact is unknown.
struct Case {
    const char* ua;
    // Needed beside the user agent because an iPad and a Mac can send the same one; two rows below
    // differ only in this number.
    int touchPoints;
    const char* architecture;
    const char* os;
    const char* model;
    const char* browser;
};

// Several rows carry more than one browser name, so the order of the checks matters: the Edge row
// also names Chrome and Safari and must still give Edge 120, and CriOS must give Chrome 119.
// Chrome, Edge and Firefox keep the major version, while Safari keeps 17.4 whole. Apple's
// underscores turn into dots, so 16_6_1 reads 16.6.1. For the iPad posing as a Mac, the system
// version is the 17.2 of its Version part, not the 10_15_7 of the Mac it claims to be.
TEST(BrowserFacts, SystemsTheGameMeetsOnTablets) {
    const Case cases[] = {
        {"Mozilla/5.0 (Linux; Android 14; SM-T500 Build/UP1A.231005.007) AppleWebKit/537.36 "
         "(KHTML, like Gecko) Chrome/120.0.6099.230 Safari/537.36",
         5, "ARM", "Android 14", "SM-T500", "Chrome 120"},
        // The reduced user agent names no model: "K" stands in for it.
        {"Mozilla/5.0 (Linux; Android 10; K) AppleWebKit/537.36 (KHTML, like Gecko) "
         "Chrome/124.0.0.0 Mobile Safari/537.36",
         5, "ARM", "Android 10", "", "Chrome 124"},
        {"Mozilla/5.0 (iPad; CPU OS 17_4 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) "
         "Version/17.4 Mobile/15E148 Safari/604.1",
         5, "ARM", "iOS 17.4", "iPad", "Safari 17.4"},
        {"Mozilla/5.0 (iPhone; CPU iPhone OS 16_6_1 like Mac OS X) AppleWebKit/605.1.15 (KHTML, "
         "like Gecko) CriOS/119.0.6045.169 Mobile/15E148 Safari/604.1",
         5, "ARM", "iOS 16.6.1", "iPhone", "Chrome 119"},
        // iPadOS asks for desktop pages as a Mac; its touch screen gives it away.
        {"Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like "
         "Gecko) Version/17.2 Safari/605.1.15",
         5, "ARM", "iOS 17.2", "iPad", "Safari 17.2"},
        {"Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like "
         "Gecko) Version/17.2 Safari/605.1.15",
         0, "x86", "macOS 10.15.7", "", "Safari 17.2"},
        {"Mozilla/5.0 (X11; CrOS x86_64 14541.0.0) AppleWebKit/537.36 (KHTML, like Gecko) "
         "Chrome/120.0.0.0 Safari/537.36",
         10, "x86", "Chrome OS x86_64", "", "Chrome 120"},
        {"Mozilla/5.0 (X11; Linux aarch64; rv:121.0) Gecko/20100101 Firefox/121.0", 0, "ARM",
         "Linux aarch64", "", "Firefox 121"},
        {"Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
         "Chrome/120.0.0.0 Safari/537.36 Edg/120.0.2210.91",
         0, "x86", "Windows 10.0 x64", "", "Edge 120"},
        {"", 0, "", "", "", ""},
        {"SomethingElse/1.0", 0, "", "", "", ""},
    };
    for (const Case& c : cases) {
        // The rows share one loop, so the user agent is printed with a failure to tell which row
        // it was.
        BrowserFacts f = facts(c.ua, c.touchPoints);
        EXPECT_EQ(tv::browser::architectureOf(f), c.architecture) << c.ua;
        EXPECT_EQ(tv::browser::osDescriptionOf(f), c.os) << c.ua;
        EXPECT_EQ(tv::browser::systemOf(f).model, c.model) << c.ua;
        EXPECT_EQ(tv::browser::browserOf(f), c.browser) << c.ua;
    }
}

TEST(BrowserFacts, TheBrowsersOwnBrandComesBeforeTheUserAgent) {
    // The user agent says Chrome 120, so the expected answer can come only from the brand.
    BrowserFacts f = facts("Mozilla/5.0 (X11; Linux x86_64) Chrome/120.0.0.0 Safari/537.36");
    f.brand = "Chromium 156";
    EXPECT_EQ(tv::browser::browserOf(f), "Chromium 156");
}

TEST(BrowserFacts, PropertiesInTheDesktopsLineFormat) {
    BrowserFacts f = facts(
        "Mozilla/5.0 (Linux; Android 14; SM-T500) AppleWebKit/537.36 (KHTML, like Gecko) "
        "Chrome/120.0.6099.230 Safari/537.36",
        5);
    f.language = "en-GB";
    f.screenWidth = 1280;
    f.screenHeight = 800;
    f.pixelRatio = 1.5;
    // The whole text is compared, so the order of the lines counts too. The density is 240 = 1.5 x
    // 160, Android's base density, and the version line holds the bare 14 without the system's
    // name.
    EXPECT_EQ(tv::browser::browserBuildProperties(f),
              "# made by the browser backend from what the browser tells every page\n"
              "net.bt.name=Android\n"
              "ro.build.version.release=14\n"
              "ro.build.display.id=Chrome 120\n"
              "ro.build.description=Chrome 120 on Android 14, en-GB, screen 1280x800 at 1.5x\n"
              "ro.product.model=SM-T500\n"
              "ro.sf.lcd_density=240\n");
}

TEST(BrowserFacts, AppleDevicesNameTheirMakerAndTheWebCountsDensityFrom96) {
    BrowserFacts f = facts(
        "Mozilla/5.0 (iPad; CPU OS 17_4 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) "
        "Version/17.4 Mobile/15E148 Safari/604.1",
        5);
    // With a base of 96 a ratio of 2 gives 192; Android's base of 160 would give 320.
    f.pixelRatio = 2;
    std::string text = tv::browser::browserBuildProperties(f);
    // The line breaks on both sides make the search match a whole line, not a part of a longer
    // one.
    EXPECT_NE(text.find("\nro.product.brand=Apple\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nro.product.manufacturer=Apple\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nro.sf.lcd_density=192\n"), std::string::npos) << text;
}

TEST(BrowserFacts, AValueLosesWhatTheLineFormatCannotCarry) {
    BrowserFacts f = facts("");
    // The equals sign, the hash and the line break each turn into a space, and the outer spaces
    // are trimmed. "Browser #1" therefore ends up with two spaces before the 1.
    f.brand = " Odd=Browser #1\nnext=line ";
    std::string text = tv::browser::browserBuildProperties(f);
    EXPECT_NE(text.find("\nro.build.display.id=Odd Browser  1 next line\n"), std::string::npos)
        << text;
    // A line break kept in the value would have started a property of its own called next.
    EXPECT_EQ(text.find("\nnext="), std::string::npos);
}

TEST(BrowserFacts, FactsFromTheGlueAndFromDamagedText) {
    auto f = tv::browser::parseFacts(
        R"({"userAgent":"UA","platform":"Android","brand":"Chrome 1","language":"de",)"
        R"("screenWidth":800,"screenHeight":1280,"pixelRatio":2,"touchPoints":5})");
    EXPECT_EQ(f.userAgent, "UA");
    EXPECT_EQ(f.platform, "Android");
    EXPECT_EQ(f.screenHeight, 1280);
    EXPECT_EQ(f.pixelRatio, 2);
    EXPECT_EQ(f.touchPoints, 5);
    // A value of the wrong type counts as missing: the number gives an empty user agent and the
    // text gives a ratio of 0. Text that is no JSON at all behaves the same way below.
    auto none = tv::browser::parseFacts(R"({"userAgent": 7, "pixelRatio": "big"})");
    EXPECT_EQ(none.userAgent, "");
    EXPECT_EQ(none.pixelRatio, 0);
    EXPECT_EQ(tv::browser::parseFacts("garbage").userAgent, "");
}

}  // namespace

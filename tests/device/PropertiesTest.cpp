// The system properties reader: the line rules, the shared table, the notification within
// parse(), and the loading screen's fields.
#include <gtest/gtest.h>

#include <map>

#include "AccountFixture.h"
#include "device/DeviceIdentity.h"
#include "device/NativeDeviceInfo.h"
#include "device/NativeDeviceProperties.h"
#include "device/PropertiesParser.h"
#include "platform/headless/ScriptedDevice.h"

namespace tavora::testing {
namespace {

using Props = NativeDeviceProperties;

// Parses `text` as the properties file and returns label -> value ("<none>" for none).
std::map<std::string, std::string> parsed(const std::string& text) {
    // The files live only for this call, but the parsed values go into the static table and stay
    // there until the next parse.
    tv::FixtureFiles files;
    files.fixtures[NativeDeviceInfo::PROP_FILE_ON_DEVICE] = text;
    NativeDeviceInfo reader(&files);
    reader.parse();
    std::map<std::string, std::string> out;
    for (auto* entry : Props::DEVICE_PROPERTIES)
        out[entry->label] = entry->value ? *entry->value : "<none>";
    return out;
}

TEST(PropertiesFile, LineRules) {
    struct Case {
        const char* what;
        std::string file;
        const char* label;
        const char* value;
    };
    // Each row is a file of its own, parsed from scratch. Rows with two lines show what the second
    // line does to the value that the first one set.
    const std::vector<Case> cases = {
        {"key, = and value", "ro.product.model=Pixel 7\n", "PRODUCT_MODEL", "Pixel 7"},
        {"a second = ends the value", "ro.product.brand=goo=gle\n", "PRODUCT_BRAND", "goo"},
        {"a space after = belongs to the value", "ro.build.version.release= 14 \n", "OS_VERSION",
         " 14 "},
        {"a longer cpu.abi key overwrites",
         "ro.product.cpu.abi=x86_64\nro.product.cpu.abi2=armeabi\n", "PRODUCT_CPU", "armeabi"},
        {"also with a word appended", "ro.product.cpu.abi=arm64-v8a\nro.product.cpu.abilist=x86\n",
         "PRODUCT_CPU", "x86"},
        {"# after a value skips the whole line", "net.bt.name=Android\nnet.bt.name=Other # note\n",
         "OS_NAME", "Android"},
        {"# at the start skips the line", "#ro.sf.lcd_density=320\n", "LCD_DENSITY", "<none>"},
        {"other characters where the key has dots", "roXproduct-model=Tab S9\n", "PRODUCT_MODEL",
         "Tab S9"},
        {"a multi-byte character where the key has a dot", "ro\xC3\xA9product.model=Tab\n",
         "PRODUCT_MODEL", "Tab"},
        {"the key anywhere in the line", "  [ro.product.board]=msm8996\n", "PRODUCT_BOARD",
         "msm8996"},
        {"an empty value", "ro.product.name=\n", "PRODUCT_NAME", ""},
        {"a line without = gives none", "ro.product.name=first\nro.product.name\n", "PRODUCT_NAME",
         "<none>"},
        {"CR LF ends a line like LF",
         "ro.product.manufacturer=Acme\r\nro.opengles.version=196610\r\n", "PRODUCT_MANUFACTURER",
         "Acme"},
        {"a CR not before a LF stays", "ro.opengles.version=1\r2\n", "OPENGLES_VERSION", "1\r2"},
        {"a last line without LF counts", "dalvik.vm.heapsize=512m", "DALVIK_HEAPSIZE", "512m"},
        {"the last matching line wins", "ro.sf.lcd_density=160\nro.sf.lcd_density=480\n",
         "LCD_DENSITY", "480"},
        {"a key that never occurs", "ro.product.model=x\n", "OS_SDK_DESCRIPTION", "<none>"},
        {"bytes that are not UTF-8 read as U+FFFD",
         "ro.build.display.id=A\xFF"
         "B\n",
         "OS_BUILD",
         "A\xEF\xBF\xBD"
         "B"},
    };
    // The map's [] creates an empty string for an unknown label, so a misspelt label in a row
    // expecting an empty value would pass unnoticed. Labels must match the table's exactly.
    for (const Case& c : cases) EXPECT_EQ(parsed(c.file)[c.label], c.value) << c.what;
}

TEST(PropertiesFile, OnlyTheFirstMatchingKeyInTableOrderTakesTheLine) {
    // The line holds both the version and the sdk key; the version comes first in the table.
    auto values = parsed("ro.build.version.release.ro.build.version.sdk=9\n");
    // The value starts after the = sign, whichever key matched. The version key takes the line and
    // gets "9", and the sdk key is then not tried on that line, so it stays without a value.
    EXPECT_EQ(values["OS_VERSION"], "9");
    EXPECT_EQ(values["OS_SDK_VERSION"], "<none>");
}

TEST(PropertiesFile, CrLfAndLfFilesGiveTheSameValues) {
    const std::string lf =
        "# begin build "
        "properties\nro.build.display.id=TQ3A\nro.build.version.sdk=33\nro.product.model=Pixel "
        "7\nro.product.brand=google\n\nnet.bt.name=Android\n";
    std::string crlf;
    // Replaces each LF with CR LF and copies every other character, so the two texts differ in
    // their line ends alone. The comment line and the blank line are converted too.
    for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(parsed(lf), parsed(crlf));
    // Two equal maps could also both be empty of values, so one known value is checked as well.
    EXPECT_EQ(parsed(lf)["OS_SDK_VERSION"], "33");
}

TEST(PropertiesFile, AMissingFileLeavesEveryValueNoneAndStillTellsTheListeners) {
    // Fills the shared table first. Without this the values might be none simply because nothing
    // had been parsed, and the test would not show that a parse without a file clears old ones.
    parsed("ro.product.model=left over\n");
    tv::FixtureFiles none;
    NativeDeviceInfo reader(&none);
    int told = 0;
    // The address of the counter serves as the listener's key. The same address must be passed to
    // removeEventListener() below, which has no other way to tell which listener is meant.
    reader.addEventListener(
        NativeDeviceInfoEvent::PROPERTIES_PARSED, &told, [&](const NativeDeviceInfoEvent& e) {
            EXPECT_EQ(e.source(), &reader);
            EXPECT_EQ(e.clone().type(), "NativeDeviceInfoEvent.PROPERTIES_PARSED");
            ++told;
        });
    reader.parse();
    EXPECT_EQ(told, 1) << "the listener has run when parse() returns";
    for (auto* entry : Props::DEVICE_PROPERTIES) EXPECT_FALSE(entry->value) << entry->label;
    reader.removeEventListener(NativeDeviceInfoEvent::PROPERTIES_PARSED, &told);
    // A second parse after the removal must leave the count at 1. It would reach 2 if the listener
    // were still registered.
    reader.parse();
    EXPECT_EQ(told, 1);
}

TEST(PropertiesFile, TheTableIsSharedInTableOrderUnderItsLabels) {
    ASSERT_EQ(Props::DEVICE_PROPERTIES.size(), 15u);
    // Addresses are compared, not contents: the table has to point at the named static entries
    // themselves, so that a value set through one is seen through the other.
    EXPECT_EQ(Props::DEVICE_PROPERTIES[0], &Props::OS_NAME);
    EXPECT_EQ(Props::DEVICE_PROPERTIES[14], &Props::DALVIK_HEAPSIZE);
    EXPECT_EQ(Props::byLabel("PRODUCT_CPU")->configKey, "ro.product.cpu.abi");
    EXPECT_EQ(Props::byLabel("NO_SUCH"), nullptr);
    // The returned map is dropped on purpose. The check reads the static entry directly, after the
    // reader that filled it is gone.
    parsed("ro.product.brand=shared\n");
    EXPECT_EQ(Props::PRODUCT_BRAND.value, "shared")
        << "a parse fills the one table every reader sees";
    // This reader has no file source. The test asks it for its file name and debug flag and does
    // not call parse() on it.
    NativeDeviceInfo reader(nullptr);
    EXPECT_EQ(reader.fileName(), "/system/build.prop");
    EXPECT_FALSE(reader.getDebug());
    reader.setDebug(true);
    EXPECT_TRUE(reader.getDebug());
}

TEST(PropertiesFile, AVeryLongLineIsMatchedWithoutTroubleHeavyOrLight) {
    // The first line is 1,048,576 dots and matches no key, and the second carries a value of
    // 1,048,576 characters. A matcher that recursed once per character could exhaust the stack on
    // either of them.
    std::string dots(1 << 20, '.');
    auto values = parsed(dots + "\nro.product.model=" + std::string(1 << 20, 'x') + "\n");
    EXPECT_EQ(values["PRODUCT_MODEL"].size(), std::size_t(1) << 20);
    EXPECT_EQ(values["OS_NAME"], "<none>");
}

// The loading screen after start-up with the given properties file (nullopt: none).
struct StartedWith {
    explicit StartedWith(std::optional<std::string> file) {
        // The file has to be in place before start(), since the properties are parsed during
        // start-up.
        if (file) s.h.headless().files().fixtures["/system/build.prop"] = *file;
        // A constructor cannot use the ASSERT macros, because they return from the function, so a
        // failed start is recorded here and the test body still runs.
        EXPECT_TRUE(s.h.start());
    }
    Session s;
};

TEST(StartUpProperties, FillTheFifteenFieldsAndTheThreeResults) {
    StartedWith start(
        "net.bt.name=Android\nro.build.version.release=14\nro.product.brand=google\n"
        "ro.product.model=Pixel 7\nro.product.name=\n");
    auto& s = start.s;
    EXPECT_EQ(s.text("os_name_txt"), "Android");
    EXPECT_EQ(s.text("product_model_txt"), "Pixel 7");
    // The table keeps an empty value and a missing key apart, but the screen shows the same text
    // for both.
    EXPECT_EQ(s.text("product_name_txt"), kPropertyNotSet) << "an empty value";
    EXPECT_EQ(s.text("dalvik_txt"), kPropertyNotSet) << "a key never found";
    EXPECT_EQ(s.root().DeviceOSPlateform, "Android");
    EXPECT_EQ(s.root().DeviceOSVersion, "14");
    EXPECT_EQ(s.root().DeviceProductName, "google") << "the brand, not the model";
    ASSERT_TRUE(s.root().deviceInfo);
    EXPECT_FALSE(s.root().deviceInfo->getDebug());
}

TEST(StartUpProperties, WithoutAFileEveryFieldSaysNotSetAndStartUpGoesOn) {
    StartedWith start(std::nullopt);
    auto& s = start.s;
    for (const char* field : kPropertyFields) EXPECT_EQ(s.text(field), kPropertyNotSet) << field;
    // The value copied to the root is the same placeholder that the field shows, not an empty
    // string.
    EXPECT_EQ(s.root().DeviceOSPlateform, kPropertyNotSet);
    EXPECT_TRUE(s.root().ScoreDetails) << "the store is opened after the properties";
}

}  // namespace
}  // namespace tavora::testing

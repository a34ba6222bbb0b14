// The build properties the desktop offers in place of an Android device's file.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/sdl/DesktopProperties.h"

namespace {

// A complete set of facts that the tests start from and then thin out. Some values hold characters
// that would upset a key=value file, so that the expected text shows how they are cleaned.
tv::DesktopFacts aDesktop() {
    tv::DesktopFacts f;
    f.sysname = "Linux";
    f.release = "6.1.0-18-amd64";
    f.version = "#1 SMP PREEMPT_DYNAMIC Debian 6.1.76-1 (2024-02-01)";
    f.machine = "x86_64";
    f.osRelease = tv::parseOsRelease(
        "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\n"
        "VERSION_ID=\"12\"\n# a comment\nID=debian\n");
    f.dmi = {{"sys_vendor", "LENOVO"}, {"product_name", "20QD =X1 "}, {"board_name", "20QDCTO1WW"}};
    f.dpi = 96;
    return f;
}

TEST(DesktopProperties, EachFactFeedsItsKeyAndAMissingFactGivesNoLine) {
    // Compares the whole text, so the order of lines counts too. The release 6.1.0-18-amd64 is cut
    // at its first hyphen for the sdk line, while # and = inside a value turn into spaces: \"20QD
    // =X1 \" becomes \"20QD  X1\" once its trailing space is dropped.
    EXPECT_EQ(tv::desktopBuildProperties(aDesktop()),
              "# made by the desktop backend from the system's own facts\n"
              "net.bt.name=Linux\n"
              "ro.build.version.release=12\n"
              "ro.build.display.id=Debian GNU/Linux 12 (bookworm)\n"
              "ro.build.version.sdk=6.1.0\n"
              "ro.build.description=Linux 6.1.0-18-amd64  1 SMP PREEMPT_DYNAMIC Debian 6.1.76-1 "
              "(2024-02-01) x86_64\n"
              "ro.product.model=20QD  X1\n"
              "ro.product.brand=LENOVO\n"
              "ro.product.board=20QDCTO1WW\n"
              "ro.product.cpu.abi=x86_64\n"
              "ro.product.manufacturer=LENOVO\n"
              "ro.sf.lcd_density=96\n");
}

TEST(DesktopProperties, WithoutOsReleaseTheKernelGivesTheVersion) {
    tv::DesktopFacts f = aDesktop();
    // Clears three sources at once; a dpi of 0 stands for unknown and must give no density line.
    f.osRelease.clear();
    f.dmi.clear();
    f.dpi = 0;
    std::string text = tv::desktopBuildProperties(f);
    EXPECT_NE(text.find("ro.build.version.release=6.1.0\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("ro.product.brand"), std::string::npos);
    EXPECT_EQ(text.find("lcd_density"), std::string::npos);
}

TEST(DesktopProperties, TheFilesServiceOffersThemWhereTheFileIsMissing) {
    tv::DesktopFiles files;
    auto text = files.readText(tv::kBuildPropertiesPath);
    // A real file need not hold the keys looked for below, so such a machine skips the rest.
    if (std::filesystem::exists(tv::kBuildPropertiesPath))
        GTEST_SKIP() << "this machine has a real file";
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("net.bt.name="), std::string::npos) << *text;
    // The fallback belongs to the one properties path; other missing files still read as missing.
    EXPECT_FALSE(files.readText("/no/such/file"));
}

}  // namespace

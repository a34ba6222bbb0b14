/*
 * Checks what the desktop tells the game about the machine: processor, system, package size,
 * network interfaces, device identifier, random numbers, files, clock and links. Where the answer
 * depends on the machine running the tests, it is compared with what uname reports or only held to
 * a range. Where it must be exact, the test supplies its own input, such as temporary files, a
 * fixed seed or a hand-built interface list.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <net/if.h>
#include <netpacket/packet.h>
#include <sys/utsname.h>

#include <fstream>

#include "CanvasSupport.h"
#include "platform/sdl/DesktopServices.h"
#include "platform/sdl/DeviceInfo.h"
#include "platform/sdl/Sha256.h"

namespace {

TEST(DeviceInfo, NamesTheProcessorFamily) {
    // Families are folded into one name, and a machine that belongs to neither, such as riscv64,
    // keeps its own.
    const std::pair<const char*, const char*> cases[] = {
        {"x86_64", "x86"}, {"i686", "x86"},  {"i386", "x86"},        {"aarch64", "ARM"},
        {"armv7l", "ARM"}, {"arm64", "ARM"}, {"riscv64", "riscv64"},
    };
    for (auto [machine, name] : cases) EXPECT_EQ(tv::architectureName(machine), name) << machine;

    utsname u{};
    ASSERT_EQ(uname(&u), 0);
    tv::DeviceInfo device("/nonexistent");
    EXPECT_EQ(device.cpuArchitecture(), tv::architectureName(u.machine));
}

TEST(DeviceInfo, DescribesTheSystem) {
    tv::DeviceInfo device("/nonexistent");
    std::string os = device.osDescription();
    utsname u{};
    ASSERT_EQ(uname(&u), 0);
    // rfind with position 0 looks only at the start, so this checks a prefix: the system name and
    // one space.
    EXPECT_EQ(os.rfind(std::string(u.sysname) + " ", 0), 0u) << os;
    EXPECT_EQ(os.substr(os.size() - std::string(u.machine).size()), u.machine) << os;
    // Without a hyphen, a kernel release such as 6.1.0-18-amd64 cannot appear whole.
    EXPECT_EQ(os.find('-'), std::string::npos) << os;
}

TEST(DeviceInfo, ThePackageIsAlwaysFullyPresent) {
    tvtest::TempDir dir("tavora-package-");
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // package is measured.
    std::ofstream(dir.path / "a.bin") << std::string(1000, 'x');
    std::filesystem::create_directories(dir.path / "img");
    std::ofstream(dir.path / "img" / "b.png") << std::string(234, 'y');
    tv::DeviceInfo device(dir.str());
    // 1000 bytes at the top plus 234 in a subfolder, so folders are walked to their full depth
    // here.
    EXPECT_EQ(device.packageBytesTotal(), 1234);
    EXPECT_EQ(device.packageBytesLoaded(), device.packageBytesTotal());

    tv::DeviceInfo nothing("/nonexistent");
    // A missing package counts as 1 of 1, so the share loaded comes out as complete and not as a
    // division by zero.
    EXPECT_EQ(nothing.packageBytesTotal(), 1);
    EXPECT_EQ(nothing.packageBytesLoaded(), 1);
}

TEST(NetworkInterfaces, ListsTheLoopback) {
    tv::PosixNetworkInterfaces network;
    auto list = network.list();
    ASSERT_TRUE(list.has_value());
    auto lo = std::find_if(list->begin(), list->end(),
                           [](const tv::NetworkInterface& n) { return n.name == "lo"; });
    ASSERT_NE(lo, list->end());
    EXPECT_TRUE(lo->active);
    EXPECT_NE(std::find(lo->addresses.begin(), lo->addresses.end(), "127.0.0.1"),
              lo->addresses.end());
    EXPECT_EQ(lo->hardwareAddress, "");
}

// Linux lets any interface be called "WIFI" (udev, systemd .link files, ip link set name). The
// game sends the hardware address of an interface whose display name is "WIFI", so the desktop's
// list must carry no such name and no address, whatever the machine calls its interfaces.
TEST(NetworkInterfaces, NoInterfaceReadsAsThePhonesWifiAndNoneGivesAHardwareAddress) {
    sockaddr_in v4{};
    v4.sin_family = AF_INET;
    inet_pton(AF_INET, "192.168.1.23", &v4.sin_addr);
    sockaddr_in6 v6{};
    v6.sin6_family = AF_INET6;
    inet_pton(AF_INET6, "fe80::1", &v6.sin6_addr);
    sockaddr link{};
    link.sa_family = AF_PACKET;  // where getifaddrs puts the hardware address
    char wifi[] = "WIFI", eth[] = "eth0";
    // The list is built from its tail, since each entry needs the address of the one after it; a
    // walk meets packet, first, second, then third.
    ifaddrs third{nullptr, eth, IFF_UP, reinterpret_cast<sockaddr*>(&v4), nullptr, {}, nullptr};
    // Of the three entries named WIFI this one alone has IFF_RUNNING, and that must be enough to
    // make the merged interface active.
    ifaddrs second{&third, wifi,   IFF_UP | IFF_RUNNING, reinterpret_cast<sockaddr*>(&v6), nullptr,
                   {},     nullptr};
    ifaddrs first{&second, wifi, IFF_UP, reinterpret_cast<sockaddr*>(&v4), nullptr, {}, nullptr};
    ifaddrs packet{&first, wifi, IFF_UP, &link, nullptr, {}, nullptr};

    auto list = tv::interfacesFrom(&packet);
    // Four entries become two interfaces: those with the same name are merged, their addresses
    // kept in list order, and the packet entry adds none.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, "WIFI");
    EXPECT_EQ(list[0].addresses, (std::vector<std::string>{"192.168.1.23", "fe80::1"}));
    EXPECT_TRUE(list[0].active);
    EXPECT_EQ(list[1].name, "eth0");
    EXPECT_FALSE(list[1].active) << "up but not running";
    for (const auto& ni : list) {
        // The system's name may be WIFI, but it must not pass into displayName, which is the field
        // the game compares.
        EXPECT_NE(ni.displayName, "WIFI") << ni.name;
        EXPECT_EQ(ni.hardwareAddress, "") << ni.name;
    }

    // The same rule checked on this machine's own interfaces, where the names and their number
    // cannot be foretold.
    auto real = tv::PosixNetworkInterfaces().list();
    ASSERT_TRUE(real);
    for (const auto& ni : *real) {
        EXPECT_EQ(ni.displayName, "") << ni.name;
        EXPECT_EQ(ni.hardwareAddress, "") << ni.name;
    }
}

TEST(Sha256, MatchesPublishedDigests) {
    auto hex = [](const std::array<std::uint8_t, 32>& d) { return tv::toHex(d.data(), d.size()); };
    EXPECT_EQ(hex(tv::sha256("")),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(hex(tv::sha256("abc")),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // At 56 bytes the message no longer fits one 64-byte block with its padding and length, so a
    // second block is needed.
    EXPECT_EQ(hex(tv::sha256("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    // A million bytes run through 15625 full blocks before the padding.
    EXPECT_EQ(hex(tv::sha256(std::string(1000000, 'a'))),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
    // RFC 4231, test case 2.
    EXPECT_EQ(hex(tv::hmacSha256("Jefe", "what do ya want for nothing?")),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

TEST(DeviceIdentifier, IsStableHexAndNeverTheRawId) {
    tvtest::TempDir dir("tavora-machine-");
    const std::string machineId = "0123456789abcdef0123456789abcdef";
    // The file ends in a newline, yet the identifier must equal the one for the bare id, so the
    // line end must not count.
    std::ofstream(dir.path / "machine-id") << machineId << "\n";
    // Paths are tried in order: the first does not exist, so the id comes from the second.
    tv::NativeExtensionsDesktop natives(
        {(dir.path / "absent").string(), (dir.path / "machine-id").string()});
    auto id = natives.call("device", "getDeviceimei");
    ASSERT_TRUE(id.has_value());
    EXPECT_EQ(*id, tv::deviceIdentifierFor(machineId));
    EXPECT_EQ(id->size(), 32u);
    EXPECT_EQ(id->find_first_not_of("0123456789abcdef"), std::string::npos);
    // Not even the first eight digits of the machine id may show up in the result.
    EXPECT_EQ(id->find(machineId.substr(0, 8)), std::string::npos);
    EXPECT_NE(tv::deviceIdentifierFor(machineId), tv::deviceIdentifierFor("another machine"));
    EXPECT_EQ(natives.call("device", "getDeviceimei"), id);

    EXPECT_EQ(natives.call("device", "somethingElse"), std::nullopt);
    // With no readable id file the call yields nothing, so no made-up identifier is handed out.
    tv::NativeExtensionsDesktop noId({(dir.path / "absent").string()});
    EXPECT_EQ(noId.call("device", "getDeviceimei"), std::nullopt);
}

TEST(DesktopServices, RandomIsUniformInTheUnitRangeAndSeeded) {
    tv::MtRandom a(42), b(42);
    // Each starts at the far end of the range, so the first draw replaces both.
    double lowest = 1, highest = 0;
    for (int i = 0; i < 10000; ++i) {
        double v = a.next();
        ASSERT_GE(v, 0.0);
        ASSERT_LT(v, 1.0);
        ASSERT_EQ(v, b.next());
        lowest = std::min(lowest, v), highest = std::max(highest, v);
    }
    // The chance that 10000 even draws all miss the lowest hundredth is 0.99 to the power 10000,
    // about e to the power -100.
    EXPECT_LT(lowest, 0.01);
    EXPECT_GT(highest, 0.99);
    a.seed(7), b.seed(7);
    EXPECT_EQ(a.next(), b.next());
}

TEST(DesktopServices, FilesAndClock) {
    tvtest::TempDir dir("tavora-files-");
    std::ofstream(dir.path / "build.prop") << "ro.product.model=Desk\n";
    tv::StdFiles files;
    EXPECT_EQ(files.readText((dir.path / "build.prop").string()), "ro.product.model=Desk\n");
    EXPECT_EQ(files.readText((dir.path / "absent").string()), std::nullopt);

    tv::SteadyClock clock;
    auto t0 = clock.nowMs();
    EXPECT_GE(t0, 0);
    // Two readings may fall in the same millisecond, so equal is allowed but going back is not.
    EXPECT_GE(clock.nowMs(), t0);
    tv::LocalDateTime now = clock.localNow();
    EXPECT_GE(now.year, 2024);
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.month, 12);
    EXPECT_LE(now.weekday, 6);
}

TEST(DesktopServices, OnlyLinksAreOpened) {
    // Web, mail and market links pass; file and script schemes do not, nor does a bare path, which
    // has no scheme.
    const std::pair<const char*, bool> cases[] = {
        {"https://tavora.example/", true},       {"http://127.0.0.1:8765/site/", true},
        {"mailto:support@tavora.example", true}, {"market://details?id=org.tavora", true},
        {"file:///etc/passwd", false},           {"/usr/bin/xterm", false},
        {"javascript:alert(1)", false},          {"", false},
    };
    for (auto [url, allowed] : cases) EXPECT_EQ(tv::linkSchemeAllowed(url), allowed) << url;
}

}  // namespace

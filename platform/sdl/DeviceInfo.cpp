/*
 * Answers the game's questions about the machine it runs on. Processor and system text come from
 * uname, and the package size from walking the asset folder once and caching the sum. Interfaces
 * go from getifaddrs through interfacesFrom, which copies what it needs before the system's list
 * is freed. The identifier goes from the first readable id file through a keyed hash. Failures
 * come back as an empty string or nullopt rather than as exceptions.
 */
#include "platform/sdl/DeviceInfo.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/utsname.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/sdl/Sha256.h"

namespace tv {

// The rfind calls with position 0 test for a prefix, so "armv7l" and "aarch64" both give "ARM".
// The four-character test takes "i386" to "i686" as "x86"; "riscv64" passes through unchanged.
std::string architectureName(const std::string& machine) {
    if (machine.rfind("arm", 0) == 0 || machine.rfind("aarch64", 0) == 0) return "ARM";
    if (machine == "x86_64" || machine == "amd64" ||
        (machine.size() == 4 && machine[0] == 'i' && machine.substr(2) == "86"))
        return "x86";
    return machine;
}

std::string DeviceInfo::cpuArchitecture() {
    utsname u{};
    if (uname(&u) != 0) return "";
    return architectureName(u.machine);
}

std::string DeviceInfo::osDescription() {
    utsname u{};
    if (uname(&u) != 0) return "";
    std::string release = u.release;
    // "6.1.0-18-amd64" -> "6.1.0": the distribution's build suffix says nothing to a server.
    release = release.substr(0, release.find('-'));
    return std::string(u.sysname) + " " + release + " " + u.machine;
}

// The folder is walked on the first call only; later calls return the stored sum, so files added
// afterwards are not counted.
double DeviceInfo::packageBytes() {
    if (packageBytes_ > 0) return packageBytes_;
    std::error_code ec;
    double total = 0;
    for (auto it = std::filesystem::recursive_directory_iterator(assetDir_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec)) total += double(it->file_size(ec));
    }
    // At least 1 is stored, even for an empty or missing folder. A zero would look like "not
    // measured yet" and start the walk again at the next call.
    packageBytes_ = std::max(total, 1.0);
    return packageBytes_;
}

namespace {

// A family other than IPv4 and IPv6 leaves the zeroed buffer untouched and gives an empty string.
// The buffer has the IPv6 length, which also holds any IPv4 text.
std::string addressText(const sockaddr* sa) {
    char buf[INET6_ADDRSTRLEN] = {};
    if (sa->sa_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(sa)->sin_addr, buf, sizeof buf);
    else if (sa->sa_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(sa)->sin6_addr, buf, sizeof buf);
    return buf;
}

}  // namespace

// getifaddrs gives one entry per address, so an interface can appear several times. Entries are
// merged by name, and `order` keeps the first appearance because the map would sort them: eth0,
// lo, eth0 gives eth0, then lo.
std::vector<NetworkInterface> interfacesFrom(const ifaddrs* list) {
    std::map<std::string, NetworkInterface> byName;
    std::vector<std::string> order;
    for (const ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_name) continue;
        auto [it, added] = byName.try_emplace(a->ifa_name);
        NetworkInterface& ni = it->second;
        if (added) {
            order.push_back(a->ifa_name);
            ni.name = a->ifa_name;  // displayName and hardwareAddress stay empty
        }
        // One entry that is both up and running marks the interface active, and later entries
        // can't undo it.
        ni.active = ni.active || ((a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING));
        if (a->ifa_addr &&
            (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6)) {
            std::string text = addressText(a->ifa_addr);
            if (!text.empty()) ni.addresses.push_back(text);
        }
    }
    std::vector<NetworkInterface> out;
    for (const std::string& name : order) out.push_back(byName[name]);
    return out;
}

// nullopt means the system call failed; an empty vector means it worked and found nothing.
std::optional<std::vector<NetworkInterface>> PosixNetworkInterfaces::list() {
    ifaddrs* all = nullptr;
    if (getifaddrs(&all) != 0) return std::nullopt;
    auto out = interfacesFrom(all);
    freeifaddrs(all);
    return out;
}

std::string deviceIdentifierFor(const std::string& machineId) {
    // A fixed label, not a secret: it makes this app's identifier differ from any other use of
    // the same machine id, and the hash keeps the id itself private.
    auto digest = hmacSha256("Tavora device identifier v1", machineId);
    return toHex(digest.data(), 16);
}

// Only the function name is checked, not the extension's. Reading with >> takes the first word
// without its newline, so the line ending never changes the hash. A file that is absent or blank
// passes the turn to the next path.
std::optional<std::string> NativeExtensionsDesktop::call(const std::string&,
                                                         const std::string& function) {
    if (function != kIdentifierFunction) return std::nullopt;
    for (const std::string& path : machineIdFiles_) {
        std::ifstream in(path);
        std::string id;
        if (in >> id && !id.empty()) return deviceIdentifierFor(id);
    }
    return std::nullopt;
}

}  // namespace tv

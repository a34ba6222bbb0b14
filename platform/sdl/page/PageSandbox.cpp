#include "platform/sdl/page/PageSandbox.h"

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/landlock.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

namespace tv::page {

namespace {

// The ruleset's fields as the newest kernels read them; an older kernel is given only the part
// it knows. Flags newer than the system's header are spelt out here.
struct RulesetAttr {
    std::uint64_t fs = 0;
    std::uint64_t net = 0;
    std::uint64_t scoped = 0;
};
constexpr std::uint64_t kFsV1 = (1ull << 13) - 1;  // execute ... make_sym
constexpr std::uint64_t kFsRefer = 1ull << 13, kFsTruncate = 1ull << 14, kFsIoctlDev = 1ull << 15;
constexpr std::uint64_t kNetBindTcp = 1, kNetConnectTcp = 2;
constexpr std::uint64_t kScopeAbstractUnix = 1, kScopeSignal = 2;

bool setLimit(int resource, rlim_t value) {
    rlimit limit{value, value};
    return setrlimit(resource, &limit) == 0;
}

// Read-only folders, and nothing else, with the newest rights this kernel can refuse.
int restrictFiles(const std::vector<std::string>& folders) {
    long abi = syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    if (abi <= 0) return 0;
    RulesetAttr attr;
    attr.fs = kFsV1 | (abi >= 2 ? kFsRefer : 0) | (abi >= 3 ? kFsTruncate : 0) |
              (abi >= 5 ? kFsIoctlDev : 0);
    attr.net = abi >= 4 ? kNetBindTcp | kNetConnectTcp : 0;
    attr.scoped = abi >= 6 ? kScopeAbstractUnix | kScopeSignal : 0;
    std::size_t size = abi >= 6   ? sizeof attr
                       : abi >= 4 ? 2 * sizeof(std::uint64_t)
                                  : sizeof(std::uint64_t);
    int ruleset = int(syscall(SYS_landlock_create_ruleset, &attr, size, 0));
    if (ruleset < 0) return 0;
    for (const std::string& folder : folders) {
        int fd = open(folder.c_str(), O_PATH | O_CLOEXEC | O_DIRECTORY);
        if (fd < 0) continue;
        landlock_path_beneath_attr beneath{};
        beneath.allowed_access = LANDLOCK_ACCESS_FS_READ_FILE | LANDLOCK_ACCESS_FS_READ_DIR;
        beneath.parent_fd = fd;
        syscall(SYS_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH, &beneath, 0);
        close(fd);
    }
    bool done = syscall(SYS_landlock_restrict_self, ruleset, 0) == 0;
    close(ruleset);
    return done ? int(abi) : 0;
}

sock_filter statement(std::uint16_t code, std::uint32_t k) { return BPF_STMT(code, k); }
sock_filter jump(std::uint16_t code, std::uint32_t k, std::uint8_t yes, std::uint8_t no) {
    return BPF_JUMP(code, k, yes, no);
}

#if defined(__x86_64__)
constexpr std::uint32_t kArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr std::uint32_t kArch = AUDIT_ARCH_AARCH64;
#else
constexpr std::uint32_t kArch = 0;
#endif

// No new process, no program run, no socket of its own: the renderer has its pipe to the game
// and nothing else. Threads (clone with CLONE_THREAD) stay allowed.
bool filterSystemCalls(bool filesToo) {
    if (kArch == 0) return false;
    std::vector<long> refused = {SYS_execve,  SYS_execveat, SYS_socket, SYS_socketpair,
                                 SYS_connect, SYS_bind,     SYS_listen, SYS_ptrace};
#ifdef SYS_fork
    refused.push_back(SYS_fork);
#endif
#ifdef SYS_vfork
    refused.push_back(SYS_vfork);
#endif
    std::vector<sock_filter> program = {
        statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        jump(BPF_JMP | BPF_JEQ | BPF_K, kArch, 1, 0),
        statement(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
        statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    };
    auto refuse = [&](long nr, int error) {
        program.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, std::uint32_t(nr), 0, 1));
        program.push_back(statement(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | std::uint32_t(error)));
    };
    for (long nr : refused) refuse(nr, EPERM);
    // clone3 hides its flags in memory: refused as unknown, the C library falls back to clone.
    refuse(SYS_clone3, ENOSYS);
    if (filesToo) {
        // Without Landlock: no file may be opened for writing (reading cannot be told apart).
        program.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, SYS_openat, 0, 3));
        program.push_back(statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])));
        program.push_back(jump(BPF_JMP | BPF_JSET | BPF_K, O_WRONLY | O_RDWR | O_CREAT, 0, 1));
        program.push_back(statement(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM));
        program.push_back(statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)));
    }
    program.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, SYS_clone, 0, 3));
    program.push_back(statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])));
    program.push_back(jump(BPF_JMP | BPF_JSET | BPF_K, CLONE_THREAD, 1, 0));
    program.push_back(statement(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM));
    program.push_back(statement(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    sock_fprog fprog{static_cast<unsigned short>(program.size()), program.data()};
    return prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &fprog, 0, 0) == 0;
}

}  // namespace

SandboxReport enterSandbox(const SandboxLimits& limits) {
    SandboxReport report;
    prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
#if !defined(__SANITIZE_ADDRESS__)
    // The address sanitizer reserves terabytes of shadow: its builds run without this bound.
    report.addressSpace = setLimit(RLIMIT_AS, limits.addressSpaceBytes);
#endif
    // Past the soft limit the kernel sends SIGXCPU, which ends the process.
    rlimit cpu{limits.cpuSeconds, limits.cpuSeconds + 1};
    report.cpu = setrlimit(RLIMIT_CPU, &cpu) == 0;
    setLimit(RLIMIT_CORE, 0);
    bool noChildren = setLimit(RLIMIT_NPROC, 0);
    report.landlockAbi = restrictFiles(limits.readableFolders);
    report.filter = filterSystemCalls(report.landlockAbi == 0);
    report.noProcesses = noChildren && report.filter;
    return report;
}

std::vector<std::string> fontFolders(const std::string& assetDir) {
    std::vector<std::string> folders = {assetDir + "/fonts",     "/etc/fonts",
                                        "/usr/share/fonts",      "/usr/local/share/fonts",
                                        "/usr/share/fontconfig", "/var/cache/fontconfig"};
    if (const char* home = std::getenv("HOME")) {
        std::string h = home;
        for (const char* sub : {"/.cache/fontconfig", "/.fonts", "/.local/share/fonts"})
            folders.push_back(h + sub);
    }
    std::erase_if(folders, [](const std::string& f) {
        std::error_code ec;
        return !std::filesystem::is_directory(f, ec);
    });
    return folders;
}

}  // namespace tv::page

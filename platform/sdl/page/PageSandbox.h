#pragma once
// The limits the page renderer puts on itself before it reads anything from the game: memory
// (address space), CPU time, no new processes, no network, and no files but the fonts.
#include <string>
#include <vector>

namespace tv::page {

struct SandboxLimits {
    unsigned long addressSpaceBytes = 128ul * 1024 * 1024;
    unsigned long cpuSeconds = 30;
    std::vector<std::string>
        readableFolders;  // the fonts and their cache; missing ones are skipped
};

// What could be put in place; the renderer goes on either way and says so on stderr once.
struct SandboxReport {
    bool addressSpace = false;
    bool cpu = false;
    bool noProcesses = false;  // RLIMIT_NPROC and the system-call filter
    int landlockAbi = 0;       // 0: Landlock is not there; files are then only closed by the filter
    bool filter = false;       // seccomp
};

SandboxReport enterSandbox(const SandboxLimits& limits);

// The folders fontconfig reads (its configuration, the system's fonts, its caches).
std::vector<std::string> fontFolders(const std::string& assetDir);

}  // namespace tv::page

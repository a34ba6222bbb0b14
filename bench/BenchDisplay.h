#pragma once
// Benchmarks that open windows need a display. Without one, the benchmark runs itself again
// under a virtual X server (xvfb-run), so that every program it measures shares that server.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace tavora::bench {

// Returns when there is a display; otherwise replaces the process with itself under xvfb-run,
// or returns false when that cannot be done.
inline bool ensureDisplay(int argc, char** argv) {
    if (std::getenv("DISPLAY") || std::getenv("TAVORA_BENCH_UNDER_XVFB"))
        return std::getenv("DISPLAY") != nullptr;
    setenv("TAVORA_BENCH_UNDER_XVFB", "1", 1);
    std::vector<std::string> args = {"xvfb-run", "-a", "-s", "-screen 0 1280x1024x24"};
    for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
    std::vector<char*> raw;
    for (auto& a : args) raw.push_back(a.data());
    raw.push_back(nullptr);
    execvp("xvfb-run", raw.data());
    std::printf("no display and no xvfb-run: window figures skipped\n");
    return false;
}

}  // namespace tavora::bench

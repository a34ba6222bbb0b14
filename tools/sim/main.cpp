// tavora-sim: runs the game headless and reads commands from stdin, one a line; writes events
// and answers to stdout as JSON lines. See docs/automation.md.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "app/GameEntry.h"
#include "platform/core/Runtime.h"
#include "tools/sim/SimSession.h"

namespace {

// Goes to stderr so that stdout carries nothing but JSON lines; the returned 2 becomes the exit
// code.
int usage() {
    std::fprintf(stderr, "usage: tavora-sim [--seed N] [--data DIR] [--net live] [--assets DIR]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    tv::HeadlessOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // All options take a value, so one that comes last without it falls through to the usage
        // text, as an unknown one does.
        bool hasValue = i + 1 < argc;
        if (arg == "--seed" && hasValue) {
            char* end = nullptr;
            options.seed = std::strtoull(argv[++i], &end, 10);
            // Leftover characters, as in "12x", are refused.
            if (*end) return usage();
        } else if (arg == "--data" && hasValue) {
            options.dataDir = argv[++i];
        } else if (arg == "--net" && hasValue) {
            if (std::strcmp(argv[++i], "live") != 0) return usage();
            options.liveNetwork = true;
        } else if (arg == "--assets" && hasValue) {
            options.assetDir = argv[++i];
        } else {
            return usage();
        }
    }

    // Flushed after each line, because stdout to a pipe is usually block-buffered and a driver
    // waiting for its reply would hang.
    auto print = [](const std::string& line) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    };
    // The assets are registered before the game starts.
    auto game = [](tv::Runtime& runtime) {
        tavora::registerAssets(runtime);
        tavora::startGame(runtime);
    };
    tavora::sim::SimSession session(game, options, print);
    std::string line;
    // Ends at "quit" or at the end of the input. Failed commands show in their replies, not in the
    // exit code.
    while (std::getline(std::cin, line))
        if (!session.handle(line)) break;
    return 0;
}

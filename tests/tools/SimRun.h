/*
 * Starts the simulator through the shell and turns its output into data for tests. runSim puts the
 * script in a fresh temporary folder, feeds it as standard input and gathers lines and exit code;
 * answersOf then parses those lines and keeps the answers. The folder is removed before runSim
 * returns.
 */
#pragma once
// Runs the tavora-sim program with the real game, fed a script through a pipe.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "JsonCheck.h"

struct SimRun {
    std::vector<std::string> lines;
    // Stays -1 if the program could not be run or did not exit normally.
    int exitCode = -1;
};

inline SimRun runSim(const std::string& options, const std::string& script) {
    std::string dir = (std::filesystem::temp_directory_path() / "tavora-sim-test-XXXXXX").string();
    SimRun run;
    if (!::mkdtemp(dir.data())) return run;
    std::ofstream(dir + "/script") << script;
    // The options go to the shell unquoted, so a caller must quote paths itself.
    std::string command =
        std::string(TAVORA_SIM) + " " + options + " < '" + dir + "/script' 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    char buf[1 << 16];
    std::string pending;
    while (pipe && std::fgets(buf, sizeof buf, pipe)) {
        // A line longer than the buffer arrives in pieces and is joined here until its newline
        // comes. A last line without one is dropped.
        pending += buf;
        if (!pending.empty() && pending.back() == '\n') {
            pending.pop_back();
            run.lines.push_back(pending);
            pending.clear();
        }
    }
    int status = pipe ? ::pclose(pipe) : -1;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::filesystem::remove_all(dir);
    return run;
}

inline std::vector<Json> answersOf(const SimRun& run) {
    std::vector<Json> out;
    for (auto& line : run.lines) {
        auto json = JsonReader::parse(line);
        EXPECT_TRUE(json) << "not JSON: " << line;
        if (json && (*json)["re"]) out.push_back(*json);
    }
    return out;
}

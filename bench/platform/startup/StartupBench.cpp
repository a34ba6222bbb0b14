// Start-up to first frame. Whole process: spawn tavora-sim, send "start" and "shot", and time
// the answers as they arrive on its stdout. In process: build the harness, start the game and
// draw the first frame into a PNG.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/GameEntry.h"
#include "platform/headless/Harness.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

struct Sample {
    double started = 0, framed = 0;
    bool shotOk = false;
};

// One run of the program; the times at which the answers to "start" and "shot" came out.
bool runProcess(const std::string& shot, Sample& s) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 0x1 /* O_WRONLY */, 0);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char* argv[] = {const_cast<char*>(TAVORA_SIM), nullptr};
    pid_t pid = 0;
    auto t0 = Clock::now();
    int rc = posix_spawn(&pid, TAVORA_SIM, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    if (rc != 0) return false;
    std::string script = "start\nshot " + shot + "\nquit\n";
    if (write(in[1], script.data(), script.size()) != static_cast<ssize_t>(script.size())) return false;
    close(in[1]);
    FILE* f = fdopen(out[0], "r");
    char line[1 << 16];
    while (std::fgets(line, sizeof line, f)) {
        std::string l = line;
        if (l.rfind("{\"re\":\"start\"", 0) == 0) s.started = msSince(t0);
        if (l.rfind("{\"re\":\"shot\"", 0) == 0) {
            s.framed = msSince(t0);
            s.shotOk = l.find("\"ok\":true") != std::string::npos;
        }
    }
    fclose(f);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

Sample runHarness(const std::string& shot) {
    Sample s;
    auto t0 = Clock::now();
    tv::Harness h([](tv::Runtime& r) {
        tavora::registerAssets(r);
        tavora::startGame(r);
    });
    h.start();
    s.started = msSince(t0);
    s.shotOk = bool(h.screenshot(shot));
    s.framed = msSince(t0);
    return s;
}

void report(const char* what, std::vector<double> v) {
    std::sort(v.begin(), v.end());
    std::printf("  %-34s min %7.2f  median %7.2f  max %7.2f ms\n", what, v.front(), v[v.size() / 2], v.back());
}

}  // namespace

int main() {
    constexpr int kRuns = 15;
    std::string shot = (std::filesystem::temp_directory_path() / "tavora-startup-bench.png").string();
    std::vector<double> procStart, procFrame, inStart, inFrame;
    bool shotsOk = true;
    for (int i = 0; i < kRuns; ++i) {
        Sample s;
        if (!runProcess(shot, s)) {
            std::printf("tavora-sim did not finish cleanly (run %d)\n", i + 1);
            return 1;
        }
        procStart.push_back(s.started);
        procFrame.push_back(s.framed);
        shotsOk = shotsOk && s.shotOk;
    }
    for (int i = 0; i < kRuns; ++i) {
        Sample s = runHarness(shot);
        inStart.push_back(s.started);
        inFrame.push_back(s.framed);
        shotsOk = shotsOk && s.shotOk;
    }
    std::filesystem::remove(shot);
    std::printf("start-up to first frame, %d runs each%s\n", kRuns,
                shotsOk ? "" : " (NO RENDERER: the frame figures are to the failed shot's answer)");
    std::printf(" tavora-sim, whole process from spawn:\n");
    report("start answered", procStart);
    report("first frame written (shot)", procFrame);
    std::printf(" harness in process:\n");
    report("game started", inStart);
    report("first frame written", inFrame);
    return 0;
}

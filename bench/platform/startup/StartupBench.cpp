// Start-up to first frame. Whole process: spawn tavora-sim, send "start" and "shot", and time
// the answers as they arrive on its stdout. In process: build the harness, start the game and
// draw the first frame into a PNG.
//
// Then the cost of a still screen: the processor time of the game's window over 10 s on the login
// screen, beside a bare SDL2 program showing one still picture (BareSdl.cpp) in the same X
// server, and beside the game's older loop that drew every frame.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/GameEntry.h"
#include "bench/BenchDisplay.h"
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
    if (write(in[1], script.data(), script.size()) != static_cast<ssize_t>(script.size()))
        return false;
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
    std::printf("  %-34s min %7.2f  median %7.2f  max %7.2f ms\n", what, v.front(), v[v.size() / 2],
                v.back());
}

}  // namespace

// User and system time of a running process, all its threads, in seconds.
double processorSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t close = stat.rfind(')');  // the command name may hold spaces
    if (close == std::string::npos) return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string skip;
    for (int i = 3; i < 14; ++i) fields >> skip;  // fields 3 to 13
    double utime = 0, stime = 0;
    fields >> utime >> stime;
    return (utime + stime) / double(sysconf(_SC_CLK_TCK));
}

// Runs a program to its end; the processor time it used from `settle` seconds after its start
// for `window` seconds. Negative when it could not be measured.
double stillCost(std::vector<std::string> args, double settle, double window,
                 const std::string& dataHome) {
    std::filesystem::remove_all(dataHome);
    // Every request fails at once (a proxy nobody listens on), so no reply, a ticker line for
    // one, moves anything on the screen: the login screen stands still.
    std::vector<std::string> env = {"SDL_AUDIODRIVER=dummy", "XDG_DATA_HOME=" + dataHome,
                                    "http_proxy=http://127.0.0.1:9",
                                    "HTTPS_PROXY=http://127.0.0.1:9"};
    auto ours = [](const std::string& e) {
        for (const char* name : {"XDG_DATA_HOME=", "SDL_AUDIODRIVER=", "http_proxy=",
                                 "HTTPS_PROXY=", "no_proxy=", "NO_PROXY="})
            if (e.rfind(name, 0) == 0) return true;
        return false;
    };
    for (char** e = environ; *e; ++e)
        if (!ours(*e)) env.push_back(*e);
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    for (auto& e : env) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 0x1 /* O_WRONLY */, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 0x1 /* O_WRONLY */, 0);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    auto t0 = Clock::now();
    std::this_thread::sleep_until(t0 + std::chrono::duration<double>(settle));
    double before = processorSeconds(pid);
    std::this_thread::sleep_until(t0 + std::chrono::duration<double>(settle + window));
    double after = processorSeconds(pid);
    int status = 0;
    waitpid(pid, &status, 0);
    std::filesystem::remove_all(dataHome);
    if (before < 0 || after < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return after - before;
}

void reportStillScreens() {
    constexpr double kSettle = 8, kWindow = 10;  // the login screen is up from about 5 s
    const std::string frames = std::to_string(int((kSettle + kWindow + 1) * 60));
    const std::string data =
        (std::filesystem::temp_directory_path() / "tavora-still-bench").string();
    const std::string seconds = std::to_string(int(kSettle + kWindow + 1));
    struct Run {
        const char* what;
        std::vector<std::string> args;
        double cost = 0;
    };
    Run runs[] = {
        {"bare SDL2 program, one still picture", {TAVORA_BARE_SDL, TAVORA_ASSET_DIR, seconds}},
        {"game, older loop (draws every frame)",
         {TAVORA_GAME, "--frames", frames, "--draw-every-frame", "--no-preload"}},
        {"game, draws only what changed", {TAVORA_GAME, "--frames", frames}},
    };
    for (Run& run : runs) run.cost = stillCost(run.args, kSettle, kWindow, data);
    std::printf("still screen (the login screen), processor time over %.0f s, one X server:\n",
                kWindow);
    const double bare = runs[0].cost;
    for (const Run& run : runs) {
        if (run.cost < 0)
            std::printf("  %-40s could not be measured\n", run.what);
        else if (bare > 0)
            std::printf("  %-40s %6.2f s  %5.2fx the bare program\n", run.what, run.cost,
                        run.cost / bare);
        else
            std::printf("  %-40s %6.2f s\n", run.what, run.cost);
    }
}

int main(int argc, char** argv) {
    const bool display = tavora::bench::ensureDisplay(argc, argv);
    constexpr int kRuns = 15;
    std::string shot =
        (std::filesystem::temp_directory_path() / "tavora-startup-bench.png").string();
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
    if (display) reportStillScreens();
    return 0;
}

// Start-up to first frame. Whole process: spawn tavora-sim, send "start" and "shot", and time
// the answers as they arrive on its stdout. In process: build the harness, start the game and
// draw the first frame into a PNG.
//
// Then the cost of a still screen: the processor time of the game's window over 10 s on the login
// screen, beside a bare SDL2 program showing one still picture (BareSdl.cpp) in the same X
// server, and beside the game's older loop that drew every frame.
//
// Then blank frames: 20 launches of the game's window, every frame of the first two seconds read
// back, counting those whose pixels are nearly all one colour (an empty stage). And peak memory
// (the largest resident set): the bare program over 10 s beside the game over its first 10 s and
// over a whole round (the question frames bench's round, in a process of its own).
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
#include <unordered_map>
#include <vector>

#include "app/GameEntry.h"
#include "bench/BenchDisplay.h"
#include "platform/headless/Harness.h"
#include "platform/sdl/SdlApp.h"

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

// VmHWM of a running process, in kilobytes; -1 when it cannot be read.
double residentPeakKb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6);
    return -1;
}

struct Cost {
    double seconds = -1;  // processor time in the window measured
    double peakMb = -1;   // the largest resident set of the whole run
};

// Runs a program to its end; the processor time it used from `settle` seconds after its start
// for `window` seconds, and its peak memory. Negative when it could not be measured.
Cost runMeasured(std::vector<std::string> args, double settle, double window,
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
    if (rc != 0) return {};
    auto t0 = Clock::now();
    double before = -1, after = -1, peakKb = -1;
    int status = 0;
    // The high-water mark of the program's own memory, read until it ends (the rusage figure
    // would count this process's memory too, which a spawned child starts out sharing).
    for (;;) {
        const double elapsed = msSince(t0) / 1000;
        if (before < 0 && elapsed >= settle) before = processorSeconds(pid);
        if (after < 0 && elapsed >= settle + window) after = processorSeconds(pid);
        // The last reading: the mark only grows, unless the program resets it (the round does,
        // at its start).
        if (double kb = residentPeakKb(pid); kb > 0) peakKb = kb;
        if (waitpid(pid, &status, WNOHANG) == pid) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::filesystem::remove_all(dataHome);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    Cost cost;
    if (peakKb > 0) cost.peakMb = peakKb / 1024;
    if (before >= 0 && after >= 0) cost.seconds = after - before;
    return cost;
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
    for (Run& run : runs) run.cost = runMeasured(run.args, kSettle, kWindow, data).seconds;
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

// The share of the most common colour among a frame's pixels (every fourth pixel of every fourth
// row looked at).
double dominantShare(const SDL_Surface& frame) {
    std::unordered_map<Uint32, int> counts;
    int seen = 0, most = 0;
    for (int y = 0; y < frame.h; y += 4) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(frame.pixels) +
                                                          y * frame.pitch);
        for (int x = 0; x < frame.w; x += 4, ++seen) most = std::max(most, ++counts[row[x]]);
    }
    return seen ? double(most) / seen : 1;
}

void reportBlankFrames() {
    constexpr int kLaunches = 20;
    constexpr double kSeconds = 2, kBlank = 0.9;  // 90 % of the pixels one colour: nothing shown
    const auto data = std::filesystem::temp_directory_path() / "tavora-blank-bench";
    int blank = 0, frames = 0, launchesWithBlank = 0;
    double busiest = 0;  // the highest share of one colour among the frames that were not blank
    for (int i = 0; i < kLaunches; ++i) {
        std::filesystem::remove_all(data);
        tv::SdlAppOptions options;
        options.dataDir = data.string();
        int blankHere = 0;
        options.inspectFrame = [&](const SDL_Surface& frame) {
            ++frames;
            const double share = dominantShare(frame);
            if (share >= kBlank)
                ++blankHere;
            else
                busiest = std::max(busiest, share);
        };
        tv::SdlApp app(options);
        if (!app.ready()) {
            std::printf("blank frames: the game's window could not be opened\n");
            return;
        }
        tavora::registerAssets(app.runtime());
        tavora::startGame(app.runtime());
        const auto end = Clock::now() + std::chrono::duration<double>(kSeconds);
        while (Clock::now() < end) {
            auto t0 = Clock::now();
            app.turn();
            std::this_thread::sleep_until(t0 + std::chrono::milliseconds(16));
        }
        blank += blankHere;
        launchesWithBlank += blankHere > 0;
    }
    std::filesystem::remove_all(data);
    std::printf(
        "blank frames in the first %.0f s, %d launches: %d of %d frames, in %d launches "
        "(a frame of one colour over %.0f %% of it; the fullest other frame: %.0f %%)\n",
        kSeconds, kLaunches, blank, frames, launchesWithBlank, kBlank * 100, busiest * 100);
}

void reportPeakMemory() {
    const std::string data =
        (std::filesystem::temp_directory_path() / "tavora-memory-bench").string();
    const Cost bare = runMeasured({TAVORA_BARE_SDL, TAVORA_ASSET_DIR, "10"}, 0, 0, data);
    const Cost first = runMeasured({TAVORA_GAME, "--frames", "600"}, 0, 0, data);
    const Cost round = runMeasured({TAVORA_FRAMES_BENCH, "--round-only"}, 0, 0, data);
    std::printf("peak memory (largest resident set), one X server:\n");
    auto line = [&](const char* what, const Cost& c) {
        if (c.peakMb < 0)
            std::printf("  %-44s could not be measured\n", what);
        else if (bare.peakMb > 0)
            std::printf("  %-44s %6.1f MB  %5.2fx the bare program\n", what, c.peakMb,
                        c.peakMb / bare.peakMb);
        else
            std::printf("  %-44s %6.1f MB\n", what, c.peakMb);
    };
    line("bare SDL2 program, 10 s", bare);
    line("game, its first 10 s (loading, intro, login)", first);
    line("game, a whole round of 30 questions", round);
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
    if (display) {
        reportBlankFrames();
        reportPeakMemory();
        if (argc < 2 || std::string(argv[1]) != "--no-still") reportStillScreens();
    }
    return 0;
}

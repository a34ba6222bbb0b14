// Frames on entering each question of a whole round, in the game's real window: the time from
// the move to the question to its first frame presented (building the screen, its narration and
// its first picture; what the loop prepares after presenting it counts for the next frame), the
// time to draw that same screen again once nothing is left to load (the renderer's own floor), and
// the longest frame while it runs. The game's older loop (no preparing ahead, every frame drawn)
// and the loop as it is now, one after the other in one run.
//
//   tavora_question_frames_bench [--round-only]   (only the loop as it is now, nothing printed)
//
// TAVORA_BENCH_EACH=1 lists every question's entry and redraw.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/AppRoot.h"
#include "app/GameEntry.h"
#include "bench/BenchDisplay.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/store/SqliteStore.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kBudgetMs = 1000.0 / 60;

double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

tavora::AppRoot* rootOf(tv::Runtime& runtime) {
    for (auto& child : runtime.stage().children())
        if (auto* root = dynamic_cast<tavora::AppRoot*>(child.get())) return root;
    return nullptr;
}

// Runs the loop for `seconds` of real time at the display's pace; the longest turn. With
// `packageReady` and `allPrepared`, the ms from the start of the run to the package fully loaded
// and to everything prepared.
double runFor(tv::SdlApp& app, double seconds, double* packageReady = nullptr,
              double* allPrepared = nullptr) {
    double longest = 0;
    auto start = Clock::now();
    auto end = start + std::chrono::duration<double>(seconds);
    tv::DeviceQueries* device = app.runtime().services().device;
    while (Clock::now() < end) {
        auto t0 = Clock::now();
        longest = std::max(longest, app.turn().ms);
        if (packageReady && *packageReady < 0 &&
            device->packageBytesLoaded() >= device->packageBytesTotal())
            *packageReady = msSince(start);
        if (allPrepared && *allPrepared < 0 && app.preparedAll()) *allPrepared = msSince(start);
        std::this_thread::sleep_until(t0 + std::chrono::duration<double, std::milli>(kBudgetMs));
    }
    return longest;
}

struct Round {
    std::vector<double> entries;  // ms from the move to the first frame, one a question
    std::vector<double> redraws;  // ms to draw the same screen again once everything is loaded
    double longestWhileRunning = 0;
    double packageReadyMs = -1, allPreparedMs = -1;
};

// The cost of drawing the screen as it stands, nothing to load: the floor under an entry frame.
double redraw(tv::SdlApp& app) {
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    SDL_PushEvent(&exposed);
    return app.turn().ms;
}

bool playRound(bool older, Round& round) {
    auto data = std::filesystem::temp_directory_path() /
                (older ? "tavora-qframes-old" : "tavora-qframes-new");
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    {
        tv::SqliteStore store((data / "ScoreDetails.db").string());
        store.write("keepMc", std::string("2"));  // a remembered login: no login screen
        store.write("trainingFlag", true);        // no tutorial: Play opens question 1
        store.commit();
    }
    tv::SdlAppOptions options;
    options.dataDir = data.string();
    options.preload = !older;
    options.drawOnlyChanges = !older;
    bool ok = false;
    {
        tv::SdlApp app(options);
        if (app.ready()) {
            tavora::registerAssets(app.runtime());
            tavora::startGame(app.runtime());
            runFor(app, 6, &round.packageReadyMs);  // loading and the intro, to the sum gate
            if (tavora::AppRoot* root = rootOf(app.runtime())) {
                root->gotoAndStop("playfrm");
                runFor(app, 0.5, nullptr, &round.allPreparedMs);
                // The round's own peak memory starts at its first question (the start-up bench
                // reads it).
                if (std::FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {
                    std::fputs("5", refs);
                    std::fclose(refs);
                }
                for (int n = 1; n <= 30; ++n) {
                    auto t0 = Clock::now();
                    root->gotoAndStop("qus" + std::to_string(n));
                    const double moved = msSince(t0);
                    round.entries.push_back(moved + app.turn().ms);
                    round.longestWhileRunning =
                        std::max(round.longestWhileRunning, runFor(app, 0.3));
                    round.redraws.push_back(redraw(app));
                }
                ok = true;
            }
        }
    }
    std::filesystem::remove_all(data);
    return ok;
}

void report(const char* what, Round r) {
    auto median = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    if (std::getenv("TAVORA_BENCH_EACH"))
        for (std::size_t i = 0; i < r.entries.size(); ++i)
            std::printf("    question %2zu: entry %6.2f ms, redraw %6.2f ms\n", i + 1, r.entries[i],
                        r.redraws[i]);
    double entryMedian = median(r.entries), redrawMedian = median(r.redraws);
    long over =
        std::count_if(r.entries.begin(), r.entries.end(), [](double ms) { return ms > kBudgetMs; });
    std::printf("  %-30s entering: median %6.2f  max %6.2f ms, %2ld of %zu over %.1f ms\n", what,
                entryMedian, r.entries.back(), over, r.entries.size(), kBudgetMs);
    std::printf(
        "  %-30s redrawing the same screen: median %6.2f  max %6.2f ms; running: max %6.2f ms\n",
        "", redrawMedian, r.redraws.back(), r.longestWhileRunning);
    std::printf(
        "  %-30s package ready after %.0f ms; at home, the first questions prepared after "
        "%.0f ms\n",
        "", r.packageReadyMs, r.allPreparedMs);
}

}  // namespace

int main(int argc, char** argv) {
    if (!tavora::bench::ensureDisplay(argc, argv)) return 0;
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // sounds are decoded as on a device with a sound card
    setenv("http_proxy", "http://127.0.0.1:9",
           1);  // every request fails at once: the same round each run
    // A frame's cost, not the wait for the display's next refresh: with vsync a frame presented
    // right after another waits up to a whole refresh (two redraws back to back take 16 ms each
    // under Xvfb), which an entry that follows a redraw would count as its own.
    setenv("SDL_RENDER_VSYNC", "0", 1);
    // The start-up bench's measure of a whole round's peak memory: one round, nothing printed.
    if (argc == 2 && std::string(argv[1]) == "--round-only") {
        Round round;
        return playRound(false, round) ? 0 : 1;
    }
    Round older, now;
    if (!playRound(true, older) || !playRound(false, now)) {
        std::printf("the game's window could not be opened\n");
        return 1;
    }
    std::printf("entering the 30 questions of a round, in the window (first frame presented):\n");
    report("older loop, nothing prepared", older);
    report("preload and preparing ahead", now);
    return 0;
}

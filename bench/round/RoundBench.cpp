#include <benchmark/benchmark.h>

#include "tests/exercise/RoundHarness.h"

using tavora::testing::RoundHarness;

namespace {

// Entering a question position: the screen with its 9 tiles, slots, sentence clip and answer
// animation is built afresh and its clock started.
void BM_EnterQuestionScreen(benchmark::State& state) {
    RoundHarness r;
    int n = 0;
    for (auto _ : state) {
        r.root().gotoAndStop(n++ % 2 ? "qus9" : "qus18");
        r.h.advance(0);
    }
}
BENCHMARK(BM_EnterQuestionScreen)->Unit(benchmark::kMicrosecond);

// One frame of a question screen while its answer animation plays (no rendering).
void BM_FrameWithAnswerAnimation(benchmark::State& state) {
    RoundHarness r;
    for (auto _ : state) {
        state.PauseTiming();
        r.root().gotoAndStop("qus7");
        r.h.advance(0);
        r.answerRight();
        state.ResumeTiming();
        for (int f = 0; f < 24; ++f) r.h.advance(42);
    }
    state.SetItemsProcessed(state.iterations() * 24);
}
BENCHMARK(BM_FrameWithAnswerAnimation)->Unit(benchmark::kMillisecond);

// Play to the result screen with every sentence right: about two and a half virtual minutes.
void BM_WholeRoundAllRight(benchmark::State& state) {
    for (auto _ : state) {
        RoundHarness r;
        r.play();
        while (r.label().rfind("qus", 0) == 0) {
            r.answerRight();
            if (!r.advanceUntilMoved()) break;
        }
        benchmark::DoNotOptimize(r.root().countScore);
    }
}
BENCHMARK(BM_WholeRoundAllRight)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

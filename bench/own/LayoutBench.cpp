// Laying out a board at run time, as the editor does for a typed sentence, beside the baseline of
// the same run: reading the game's 33 laid-out boards from the question data it carries.
#include <benchmark/benchmark.h>

#include "exercise/QuestionCatalogue.h"
#include "own/OwnRound.h"

namespace {

using tavora::OwnSentence;

OwnSentence sentence(const char* text, tavora::Rect subject) {
    OwnSentence s;
    s.text = text;
    s.picture.subject = subject;
    return s;
}

// Baseline: what the game did for every board before, read from questions.xml.
void BM_ReadTheGamesBoards(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(tavora::parseQuestions(tavora::embeddedQuestionsXml()));
    state.SetLabel("33 boards");
}
BENCHMARK(BM_ReadTheGamesBoards)->Unit(benchmark::kMillisecond);

void layOut(benchmark::State& state, const OwnSentence& typed) {
    for (auto _ : state) {
        OwnSentence s = typed;
        benchmark::DoNotOptimize(tavora::layOutBoard(s));
    }
}

void BM_LayOutShortSentence(benchmark::State& state) {
    layOut(state, sentence("Max has a red ball!", {200, 60, 200, 160}));
}
BENCHMARK(BM_LayOutShortSentence)->Unit(benchmark::kMillisecond);

// Eight words in two rows of slots.
void BM_LayOutLongSentence(benchmark::State& state) {
    layOut(state, sentence("The very happy puppy jumps over the fence.", {220, 40, 220, 200}));
}
BENCHMARK(BM_LayOutLongSentence)->Unit(benchmark::kMillisecond);

// A subject box over most of the picture: the scatter is drawn again until the tiles find room,
// or every draw fails (the slowest case the editor can meet).
void BM_LayOutAroundALargeSubject(benchmark::State& state) {
    layOut(state, sentence("The very happy puppy jumps over the fence.", {20, 10, 560, 260}));
}
BENCHMARK(BM_LayOutAroundALargeSubject)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

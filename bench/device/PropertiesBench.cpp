/*
 * Measures how fast property text is matched against the device property table, on a small file of
 * ordinary lines and on a single line of about 1 MB. The parser's time is set beside a plain
 * substring search on both inputs, and beside std::regex on the ordinary file only. Inputs are
 * built before the timed loops, and each benchmark reports bytes per second so that the two sizes
 * can be compared.
 */
#include <benchmark/benchmark.h>

#include <regex>
#include <string>

#include "device/NativeDeviceProperties.h"
#include "device/PropertiesParser.h"

using tavora::NativeDeviceProperties;

namespace {

// About the size of a phone's build.prop: 150 lines, a third of them comments.
std::string usualFile() {
    std::string text;
    // Each pass adds one comment and two settings, so 50 passes give 150 lines; the four lines
    // appended afterwards make 154.
    for (int i = 0; i < 50; ++i) {
        text += "# section " + std::to_string(i) + "\n";
        text += "ro.vendor.setting" + std::to_string(i) + "=value " + std::to_string(i) + "\n";
        text += "persist.sys.option" + std::to_string(i) + "=true\n";
    }
    text +=
        "net.bt.name=Android\nro.build.version.release=14\nro.product.brand=google\nro.product.cpu."
        "abi=arm64-v8a\n";
    return text;
}

// One line of 1 MB made of key prefixes that almost match, everywhere.
std::string longLine() {
    std::string text;
    while (text.size() < (1u << 20)) text += "ro.product.cpu.ab";
    // The prefix has 17 characters, so the loop stops after 61681 copies, at 1048577 bytes, one
    // past the limit. The only line break comes at the very end, which keeps it all one line.
    return text + "=x\n";
}

void BM_ParseUsualFile(benchmark::State& state) {
    const std::string text = usualFile();
    for (auto _ : state)
        tavora::applyPropertyLines(text, NativeDeviceProperties::DEVICE_PROPERTIES);
    state.SetBytesProcessed(state.iterations() * std::int64_t(text.size()));
}
BENCHMARK(BM_ParseUsualFile)->Unit(benchmark::kMicrosecond);

// Baseline: only looking for each key as a literal text in each line, nothing more.
void BM_LiteralSearchUsualFile(benchmark::State& state) {
    const std::string text = usualFile();
    for (auto _ : state) {
        int found = 0;
        for (std::string_view line : tavora::propertyLines(text))
            for (auto* entry : NativeDeviceProperties::DEVICE_PROPERTIES)
                found += line.find(entry->configKey) != std::string_view::npos;
        // Keeps the compiler from removing the search because its result is otherwise unused.
        benchmark::DoNotOptimize(found);
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(text.size()));
}
BENCHMARK(BM_LiteralSearchUsualFile)->Unit(benchmark::kMicrosecond);

// Baseline: the same matching with std::regex, patterns compiled once (usable on short lines only).
void BM_RegexUsualFile(benchmark::State& state) {
    const std::string text = usualFile();
    std::vector<std::regex> patterns;
    // Keys are taken as patterns, not literals: a dot in a key matches any character here, unlike
    // in the literal search.
    for (auto* entry : NativeDeviceProperties::DEVICE_PROPERTIES)
        patterns.emplace_back(entry->configKey);
    for (auto _ : state) {
        int found = 0;
        for (std::string_view line : tavora::propertyLines(text)) {
            // std::regex_search has no overload for a string_view, so each line is copied; that
            // copy is part of the time measured.
            const std::string copy(line);
            for (const auto& pattern : patterns) found += std::regex_search(copy, pattern);
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(text.size()));
}
BENCHMARK(BM_RegexUsualFile)->Unit(benchmark::kMicrosecond);

void BM_ParseLongLine(benchmark::State& state) {
    const std::string text = longLine();
    for (auto _ : state)
        tavora::applyPropertyLines(text, NativeDeviceProperties::DEVICE_PROPERTIES);
    state.SetBytesProcessed(state.iterations() * std::int64_t(text.size()));
}
BENCHMARK(BM_ParseLongLine)->Unit(benchmark::kMillisecond);

void BM_LiteralSearchLongLine(benchmark::State& state) {
    const std::string text = longLine();
    for (auto _ : state) {
        int found = 0;
        // Searches the whole text at once, without propertyLines(), as it holds a single line.
        for (auto* entry : NativeDeviceProperties::DEVICE_PROPERTIES)
            found += text.find(entry->configKey) != std::string::npos;
        benchmark::DoNotOptimize(found);
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(text.size()));
}
BENCHMARK(BM_LiteralSearchLongLine)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

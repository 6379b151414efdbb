// The work lobex-export does per pattern: load a .fig file, compute the
// statistics of both polarizations and write one export. Goal: well under
// 20 microseconds per pattern.
#include "core/PatternLoader.h"
#include "core/PatternStatistics.h"
#include "export/PatternExport.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string exampleBytes()
{
    std::ifstream in(LOBEX_EXAMPLES "/leg-mount.fig", std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

const lobex::PatternDocument& loadedExample()
{
    static const lobex::PatternDocument document = [] {
        const lobex::LoadResult result = lobex::loadPatternBytes(exampleBytes(), "leg-mount.fig", {});
        return std::get<lobex::LoadSuccess>(result).document;
    }();
    return document;
}

void loadStatisticsCsv(benchmark::State& state)
{
    const std::string bytes = exampleBytes();
    const lobex::PatternDocument empty;
    for (auto _ : state) {
        lobex::LoadResult result = lobex::loadPatternBytes(bytes, "leg-mount.fig", empty);
        const auto& document = std::get<lobex::LoadSuccess>(result).document;
        const lobex::PatternStatistics horizontal = lobex::computeStatistics(document.horizontalField);
        const lobex::PatternStatistics vertical = lobex::computeStatistics(document.verticalField);
        std::string csv = lobex::csvExportContent(document, lobex::Polarization::horizontal);
        benchmark::DoNotOptimize(horizontal);
        benchmark::DoNotOptimize(vertical);
        benchmark::DoNotOptimize(csv);
    }
}
BENCHMARK(loadStatisticsCsv);

void loadFromFile(benchmark::State& state)
{
    const lobex::PatternDocument empty;
    for (auto _ : state) {
        lobex::LoadResult result = lobex::loadPatternFile(LOBEX_EXAMPLES "/leg-mount.fig", empty);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(loadFromFile);

void loadFromMemory(benchmark::State& state)
{
    const std::string bytes = exampleBytes();
    const lobex::PatternDocument empty;
    for (auto _ : state) {
        lobex::LoadResult result = lobex::loadPatternBytes(bytes, "leg-mount.fig", empty);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(loadFromMemory);

void statisticsOfBoth(benchmark::State& state)
{
    const lobex::PatternDocument& document = loadedExample();
    for (auto _ : state) {
        benchmark::DoNotOptimize(lobex::computeStatistics(document.horizontalField));
        benchmark::DoNotOptimize(lobex::computeStatistics(document.verticalField));
    }
}
BENCHMARK(statisticsOfBoth);

void csvExport(benchmark::State& state)
{
    const lobex::PatternDocument& document = loadedExample();
    for (auto _ : state)
        benchmark::DoNotOptimize(lobex::csvExportContent(document, lobex::Polarization::horizontal));
}
BENCHMARK(csvExport);

void textExport(benchmark::State& state)
{
    const lobex::PatternDocument& document = loadedExample();
    for (auto _ : state)
        benchmark::DoNotOptimize(lobex::textExportContent(document, lobex::Polarization::horizontal));
}
BENCHMARK(textExport);

void comStudyExport(benchmark::State& state)
{
    lobex::PatternDocument document = loadedExample();
    for (auto _ : state) {
        const lobex::ComStudyData data = lobex::computeComStudy(document, lobex::Polarization::horizontal);
        benchmark::DoNotOptimize(lobex::comStudyExportContent(data));
    }
}
BENCHMARK(comStudyExport);

} // namespace

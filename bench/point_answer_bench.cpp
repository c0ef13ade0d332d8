// What the official window waits for: the answer to one typed point (read, converted, the
// table's distance), which should come well within 50 ms, and the setup of a pair of systems,
// which the window does off its GUI thread.
#include "columns/point_text.h"
#include "official/point_answer.h"

#include <benchmark/benchmark.h>

namespace {

using namespace geodatum;

void BM_TypedPointAnswer(benchmark::State& state) {
    TPointAnswerer answerer(DefaultProjPaths(), "SAD69", "SIRGAS2000");
    for (auto _ : state) {
        const TPointText typed = ReadPointText("S 23 33 1.8 W 46 38 1.5", TCoordinateUnit::Degrees);
        benchmark::DoNotOptimize(answerer.Answer(typed.First, typed.Second));
    }
}
BENCHMARK(BM_TypedPointAnswer)->Unit(benchmark::kMicrosecond);

void BM_PairSetup(benchmark::State& state) {
    for (auto _ : state) {
        TPointAnswerer answerer(DefaultProjPaths(), "SAD69", "SIRGAS2000");
        benchmark::DoNotOptimize(answerer.Operations().size());
    }
}
BENCHMARK(BM_PairSetup)->Unit(benchmark::kMillisecond);

} // namespace

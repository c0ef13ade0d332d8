// Throughput of the official transformations on one thread, in batches of the size a worker of
// the batch command converts at a time, and the cost of setting up one converter per worker.
#include "official/official_converter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace geodatum;

constexpr std::size_t BatchSize = 4096;

struct Scenario {
    const char* from;
    const char* to;
    // A rectangle of the source's coordinates the points fill.
    double first0, first1, second0, second1;
    const char* label;
};

const Scenario Scenarios[] = {
    {"SAD69", "SIRGAS2000", -25.0, -20.0, -50.0, -42.0, "SAD69 to SIRGAS2000, grid"},
    {"SAD69", "SIRGAS2000", -11.0, -8.0, -73.0, -66.0, "SAD69 to SIRGAS2000, parameters"},
    {"CA1970-72", "SIRGAS2000", -25.0, -20.0, -50.0, -42.0, "CA1970-72 to SIRGAS2000, grid"},
    {"SAD69", "WGS84", -25.0, -20.0, -50.0, -42.0, "SAD69 to WGS84, 19 candidates"},
    {"SAD69", "WGS84", -15.0, -5.0, -80.0, -35.0, "SAD69 to WGS84, mixed operations"},
    {"EPSG:29192", "EPSG:31983", 500000.0, 700000.0, 7000000.0, 7400000.0,
     "UTM 22S to UTM 23S, grid"},
};

std::vector<TOfficialPoint> Points(const Scenario& s) {
    std::vector<TOfficialPoint> points(BatchSize);
    for (std::size_t i = 0; i < BatchSize; ++i) {
        // A 64 x 64 lattice over the rectangle.
        const double u = static_cast<double>(i % 64) / 63.0;
        const double v = static_cast<double>(i / 64) / 63.0;
        points[i] = {s.first0 + (s.first1 - s.first0) * v, s.second0 + (s.second1 - s.second0) * u,
                     100.0};
    }
    return points;
}

void BM_OfficialConvert(benchmark::State& state) {
    const Scenario& scenario = Scenarios[state.range(0)];
    TOfficialConverter converter(TProjContext(DefaultProjPaths()), scenario.from, scenario.to);
    const std::vector<TOfficialPoint> source = Points(scenario);
    std::vector<TOfficialPoint> points(source.size());
    std::vector<std::uint16_t> used(source.size());
    std::size_t converted = 0;
    for (auto _ : state) {
        std::copy(source.begin(), source.end(), points.begin());
        converted = converter.Convert(points, used);
        benchmark::DoNotOptimize(points.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(source.size()));
    state.SetLabel(std::string(scenario.label) + ", " + std::to_string(converted) + "/" +
                   std::to_string(source.size()) + " converted");
}
BENCHMARK(BM_OfficialConvert)->DenseRange(0, std::size(Scenarios) - 1);

// What each worker pays once: a context (opening proj.db) and the candidate operations.
void BM_CreateConverter(benchmark::State& state) {
    const Scenario& scenario = Scenarios[state.range(0)];
    for (auto _ : state) {
        TOfficialConverter converter(TProjContext(DefaultProjPaths()), scenario.from, scenario.to);
        benchmark::DoNotOptimize(&converter);
    }
    state.SetLabel(scenario.label);
}
BENCHMARK(BM_CreateConverter)->Arg(0)->Arg(3)->Arg(5)->Unit(benchmark::kMillisecond);

} // namespace

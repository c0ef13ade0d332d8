// Throughput of TransformPoint with and without the height.
#include "engine/molodensky.h"

#include <benchmark/benchmark.h>

namespace {

void BM_TransformPoint(benchmark::State& state) {
    const bool withHeight = state.range(0) != 0;
    geodatum::TGeoPoint point{-23.5L, -46.6L, 760.0L};
    for (auto _ : state) {
        auto result = geodatum::TransformPoint(2, point, withHeight);
        benchmark::DoNotOptimize(result);
        point.Latitude += 1e-9L;
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(withHeight ? "with height" : "without height");
}
BENCHMARK(BM_TransformPoint)->Arg(0)->Arg(1);

} // namespace

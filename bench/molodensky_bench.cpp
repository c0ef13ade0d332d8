// Throughput of TransformPoint with and without the height, and with an invalid-operation flag
// left raised by the caller, as Qt leaves it in a window's threads.
#include "engine/molodensky.h"

#include <benchmark/benchmark.h>

#include <cfenv>
#include <string>

namespace {

void BM_TransformPoint(benchmark::State& state) {
    const bool withHeight = state.range(0) != 0;
    const bool callerFlag = state.range(1) != 0;
    geodatum::TGeoPoint point{-23.5L, -46.6L, 760.0L};
    std::feclearexcept(FE_ALL_EXCEPT);
    if (callerFlag) {
        std::feraiseexcept(FE_INVALID);
    }
    for (auto _ : state) {
        auto result = geodatum::TransformPoint(2, point, withHeight);
        benchmark::DoNotOptimize(result);
        point.Latitude += 1e-9L;
    }
    state.SetItemsProcessed(state.iterations());
    std::feclearexcept(FE_ALL_EXCEPT);
    state.SetLabel(std::string(withHeight ? "with height" : "without height") +
                   (callerFlag ? ", caller's invalid flag raised" : ""));
}
BENCHMARK(BM_TransformPoint)->ArgsProduct({{0, 1}, {0, 1}});

} // namespace

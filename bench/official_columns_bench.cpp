// The official transformations through column mode on one thread over 1,000,000 generated
// records held in memory, in points a second: each point given to PROJ alone (a point transform
// calling TOfficialConverter::ConvertPoint) against the records of each chunk given in one batch
// (TSystemsRun's chunk converter), inside the SAD69 grid, with the resolution's parameters,
// between UTM zones, and with the table's method and the comparison of both.
#include "fileconv/convert_columns.h"
#include "official/official_converter.h"
#include "systems_run/official_run.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace geodatum;

constexpr int Records = 1'000'000;

struct Scenario {
    const char* From;
    const char* To;
    // The rectangle of the source's coordinates the points fill (first, then second axis).
    double First0, First1, Second0, Second1;
    const char* Label;
};

const Scenario Scenarios[] = {
    {"SAD69", "SIRGAS2000", -25.0, -20.0, -50.0, -42.0, "SAD69 to SIRGAS2000, grid"},
    {"SAD69", "SIRGAS2000", -11.0, -8.0, -73.0, -66.0, "SAD69 to SIRGAS2000, parameters"},
    {"EPSG:29192", "EPSG:31983", 500000.0, 700000.0, 7000000.0, 7400000.0,
     "UTM 22S to UTM 23S, grid"},
};

// An ID, the coordinates with 7 decimals (3 in metres), a height and an attribute.
std::string MakeInput(const Scenario& s) {
    const bool metres = s.First1 - s.First0 > 1000.0;
    std::string text = metres ? "id,e,n,h,name\n" : "id,lat,lon,h,name\n";
    char line[160];
    for (int i = 0; i < Records; ++i) {
        const double u = static_cast<double>(i % 997) / 996.0;
        const double v = static_cast<double>(i % 1009) / 1008.0;
        const double first = s.First0 + (s.First1 - s.First0) * u;
        const double second = s.Second0 + (s.Second1 - s.Second0) * v;
        const int n = std::snprintf(
            line, sizeof line, metres ? "P%d,%.3f,%.3f,%.3f,marco\n" : "P%d,%.7f,%.7f,%.3f,marco\n",
            i, first, second, (i % 100'003) * 0.013);
        text.append(line, static_cast<std::size_t>(n));
    }
    return text;
}

void RunStream(benchmark::State& state, const std::string& input, const TColumnOptions& options,
               const TChunkConverterFactory& makeConverter) {
    std::size_t outputBytes = 0;
    for (auto _ : state) {
        std::size_t position = 0;
        const TByteSource source = [&](char* buffer, std::size_t capacity) {
            const std::size_t n = std::min(capacity, input.size() - position);
            std::memcpy(buffer, input.data() + position, n);
            position += n;
            return n;
        };
        outputBytes = 0;
        const TByteSink sink = [&](std::string_view bytes) { outputBytes += bytes.size(); };
        const TErrorSink errors = [](const TLineError&) {};
        const TColumnRun run = ConvertColumnStream(options, makeConverter, source, sink, errors);
        if (run.Records != Records || run.LeftOut != 0) {
            state.SkipWithError("records lost");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * Records);
    state.counters["output_MB"] = static_cast<double>(outputBytes) / 1e6;
}

// Each point alone through ConvertPoint.
void BM_OfficialPerPoint(benchmark::State& state) {
    const Scenario& scenario = Scenarios[state.range(0)];
    const std::string input = MakeInput(scenario);
    TSystemsRun run({scenario.From, scenario.To}, TColumnOptions{});
    TOfficialConverter converter(TProjContext(DefaultProjPaths()), scenario.From, scenario.To);
    const TPointTransform transform = [&converter](const TGeoPoint& point, bool) {
        const TOfficialPoint result = converter.ConvertPoint({static_cast<double>(point.Latitude),
                                                              static_cast<double>(point.Longitude),
                                                              static_cast<double>(point.Height)});
        return TGeoPoint{result.First, result.Second, result.Height};
    };
    const TColumnOptions& options = run.ColumnOptions();
    RunStream(state, input, options, [&](const TColumnLayout& layout) {
        return TChunkConverter([converter = TColumnConverter(layout, options, transform)](
                                   std::string_view text, std::int64_t firstLine, std::string& out,
                                   std::vector<TLineError>& errors) {
            return converter.ConvertChunk(text, firstLine, out, errors);
        });
    });
    state.SetLabel(scenario.Label);
}
BENCHMARK(BM_OfficialPerPoint)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The records of each chunk in one Convert call.
void BM_OfficialBatched(benchmark::State& state) {
    const Scenario& scenario = Scenarios[state.range(0)];
    const std::string input = MakeInput(scenario);
    TSystemsRun run({scenario.From, scenario.To}, TColumnOptions{});
    RunStream(state, input, run.ColumnOptions(),
              [&](const TColumnLayout& layout) { return run.ChunkConverter(0, layout); });
    state.SetLabel(scenario.Label);
}
BENCHMARK(BM_OfficialBatched)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The table's rows by name, and both methods with the distance appended.
void BM_TableAndCompare(benchmark::State& state) {
    const Scenario& scenario = Scenarios[0];
    const std::string input = MakeInput(scenario);
    const bool compare = state.range(0) == 1;
    TSystemsRun run({scenario.From, scenario.To, TSystemsMethod::Table, compare}, TColumnOptions{});
    RunStream(state, input, run.ColumnOptions(),
              [&](const TColumnLayout& layout) { return run.ChunkConverter(0, layout); });
    state.SetLabel(compare ? "--method table --compare" : "--method table");
}
BENCHMARK(BM_TableAndCompare)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

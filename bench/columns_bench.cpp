// Column mode on one thread over 1,000,000 generated records held in memory: the whole
// conversion (layout, fields, reading, the exact engine, writing) in points a second, for a
// plain CSV, a spreadsheet export with a decimal comma, DMS in and DMS out; and the plain CSV
// with the point left unchanged, the cost of column mode besides the engine.
#include "fileconv/convert_columns.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include <sys/resource.h>

namespace {

using namespace geodatum;

constexpr int Records = 1'000'000;

double PeakMemoryKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss);
}

enum class TShape { Csv, Export, DmsIn };

// Points spread over Brazil, an ID first and an attribute after the coordinates.
std::string MakeInput(TShape shape) {
    std::string text =
        shape == TShape::Export ? "id;latitude;longitude;altitude\r\n" : "id,lat,lon,h,name\n";
    char line[160];
    for (int i = 0; i < Records; ++i) {
        const double latitude = -33.75 + (i % 37'501) * 0.001;
        const double longitude = -73.99 + (i % 39'989) * 0.001;
        const double height = (i % 100'003) * 0.013;
        int n = 0;
        if (shape == TShape::DmsIn) {
            // Whole ten-thousandths of a second, so that no seconds print as 60.
            const auto parts = [](double degrees) {
                const auto units =
                    static_cast<long long>((degrees < 0 ? -degrees : degrees) * 36'000'000.0);
                return std::array<long long, 4>{units / 36'000'000, units / 600'000 % 60,
                                                units / 10'000 % 60, units % 10'000};
            };
            const auto lat = parts(latitude);
            const auto lon = parts(longitude);
            n = std::snprintf(
                line, sizeof line,
                "P%d,%lld\xC2\xB0%02lld'%02lld.%04lld\"S,%lld\xC2\xB0%02lld'%02lld.%04lld\"W,"
                "%.3f,x\n",
                i, lat[0], lat[1], lat[2], lat[3], lon[0], lon[1], lon[2], lon[3], height);
        } else if (shape == TShape::Export) {
            n = std::snprintf(line, sizeof line, "%d;%.7f;%.7f;%.3f\r\n", i, latitude, longitude,
                              height);
            std::replace(line, line + n, '.', ',');
        } else {
            n = std::snprintf(line, sizeof line, "P%d,%.7f,%.7f,%.3f,marco\n", i, latitude,
                              longitude, height);
        }
        text.append(line, static_cast<std::size_t>(n));
    }
    return text;
}

// The point unchanged: what column mode costs besides the engine.
TGeoPoint Unchanged(const TGeoPoint& point, bool) {
    return point;
}

void RunConversion(benchmark::State& state, TShape shape, const TColumnOptions& options,
                   const TPointTransform& transform = MakeTableTransform(2)) {
    const std::string input = MakeInput(shape);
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
        const TColumnRun run = ConvertColumnStream(options, transform, source, sink, errors);
        if (run.Records != Records || run.LeftOut != 0) {
            state.SkipWithError("records lost");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * Records);
    state.counters["output_MB"] = static_cast<double>(outputBytes) / 1e6;
    state.counters["peak_rss_KiB"] = PeakMemoryKiB();
}

void BM_ColumnsCsv(benchmark::State& state) {
    RunConversion(state, TShape::Csv, TColumnOptions{});
}
BENCHMARK(BM_ColumnsCsv)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ColumnsCsvWithoutEngine(benchmark::State& state) {
    RunConversion(state, TShape::Csv, TColumnOptions{}, Unchanged);
}
BENCHMARK(BM_ColumnsCsvWithoutEngine)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ColumnsSpreadsheetExport(benchmark::State& state) {
    TColumnOptions options;
    options.DecimalComma = true;
    RunConversion(state, TShape::Export, options);
}
BENCHMARK(BM_ColumnsSpreadsheetExport)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ColumnsDmsInAndOut(benchmark::State& state) {
    TColumnOptions options;
    options.SecondsDecimals = 4;
    RunConversion(state, TShape::DmsIn, options);
}
BENCHMARK(BM_ColumnsDmsInAndOut)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

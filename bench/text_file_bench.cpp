// Reading and writing 1,000,000 coordinate records (three numbers and CR LF a line) through the
// text files, the work of converting a large file less the transformation itself; and the
// number reader and writer alone, in nanoseconds a number.
#include "platform/conversions.h"
#include "platform/text_file.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace {

using geodatum::TTextFile;

constexpr int Records = 1'000'000;

// The peak resident memory of the process so far, in KiB: constant memory means it does not
// grow with the file.
double PeakMemoryKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss);
}

std::string RecordsPath() {
    return (std::filesystem::temp_directory_path() /
            ("geodatum-bench-" + std::to_string(getpid()) + ".txt"))
        .string();
}

// Writes the records as the conversion writes its output: lines like
// "-30.5005 -51.2505 103.397".
void WriteRecords(const std::string& path) {
    TTextFile file;
    file.AssignFile(path);
    file.Rewrite();
    for (int i = 0; i < Records; ++i) {
        const long double step = i;
        file.WriteFixed(-33.75L + step * 1.7e-5L, 4, 4);
        file.WriteChar(' ');
        file.WriteFixed(-73.99L + step * 3.1e-5L, 4, 4);
        file.WriteChar(' ');
        file.WriteFixed(step * 1.3e-3L, 4, 3);
        file.WriteLn();
    }
    file.Close();
}

void BM_WriteRecords(benchmark::State& state) {
    const std::string path = RecordsPath();
    for (auto _ : state) {
        WriteRecords(path);
    }
    std::filesystem::remove(path);
    state.SetItemsProcessed(state.iterations() * Records);
    state.counters["peak_rss_KiB"] = PeakMemoryKiB();
}
BENCHMARK(BM_WriteRecords)->Unit(benchmark::kMillisecond);

void BM_ReadRecords(benchmark::State& state) {
    const std::string path = RecordsPath();
    WriteRecords(path);
    for (auto _ : state) {
        TTextFile file;
        file.AssignFile(path);
        file.Reset();
        long double sum = 0;
        int count = 0;
        while (!file.SeekEof()) {
            sum += file.ReadNumber();
            sum += file.ReadNumber();
            sum += file.ReadNumber();
            file.ReadLn();
            ++count;
        }
        file.Close();
        benchmark::DoNotOptimize(sum);
        if (count != Records) {
            state.SkipWithError("records lost");
            break;
        }
    }
    std::filesystem::remove(path);
    state.SetItemsProcessed(state.iterations() * Records);
    state.counters["peak_rss_KiB"] = PeakMemoryKiB();
}
BENCHMARK(BM_ReadRecords)->Unit(benchmark::kMillisecond);

// Latitudes, longitudes and heights in turn, from the ranges bench/make_points.py draws from.
std::vector<long double> SamplePoints(std::size_t count) {
    constexpr std::array<std::array<long double, 2>, 3> ranges = {
        {{-33.75L, 5.27L}, {-73.99L, -34.79L}, {-50.0L, 3000.0L}}};
    std::mt19937_64 random(20240601);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<long double> values(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto& range = ranges[i % 3];
        values[i] = range[0] + (range[1] - range[0]) * static_cast<long double>(unit(random));
    }
    return values;
}

constexpr std::size_t SampleCount = 3 * 4096;

// Input tokens as bench/make_points.py writes them: nine decimals.
void BM_ReadFileNumber(benchmark::State& state) {
    std::vector<std::string> tokens;
    for (const long double value : SamplePoints(SampleCount)) {
        char text[64];
        std::snprintf(text, sizeof text, "%.9Lf", value);
        tokens.emplace_back(text);
    }
    for (auto _ : state) {
        for (const std::string& token : tokens) {
            benchmark::DoNotOptimize(geodatum::ReadFileNumber(token));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(tokens.size()));
}
BENCHMARK(BM_ReadFileNumber);

// Output numbers as a conversion writes them: four decimals, four, three.
void BM_AppendFileFixed(benchmark::State& state) {
    const std::vector<long double> values = SamplePoints(SampleCount);
    std::string line;
    line.reserve(64);
    for (auto _ : state) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            line.clear();
            geodatum::AppendFileFixed(line, values[i], 4, i % 3 == 2 ? 3 : 4);
            benchmark::DoNotOptimize(line.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(BM_AppendFileFixed);

} // namespace

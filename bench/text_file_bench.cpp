// Reading and writing 1,000,000 coordinate records (three numbers and CR LF a line) through the
// text files, the work of converting a large file less the transformation itself.
#include "platform/text_file.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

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

} // namespace

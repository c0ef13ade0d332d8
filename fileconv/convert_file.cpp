// The file conversion: on one thread record after record, or through the conversion pipeline,
// then both files closed.
#include "fileconv/convert_file.h"

#include "fileconv/conversion_pipeline.h"
#include "fileconv/convert_records.h"

#include <algorithm>
#include <thread>

#include <sched.h>

namespace geodatum {

namespace {

// Closes a file on the way out of a failed conversion; the error that stopped the conversion
// is the one reported, not a second one from closing.
void CloseAfterError(TTextFile& file) noexcept {
    try {
        if (file.IsOpen()) {
            file.Close();
        }
    } catch (...) {
        // Close releases the file even when its last write fails.
    }
}

} // namespace

int ProcessorCount() noexcept {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        const int count = CPU_COUNT(&allowed);
        if (count > 0) {
            return count;
        }
    }
    const unsigned count = std::thread::hardware_concurrency();
    return count > 0 ? static_cast<int>(count) : 1;
}

int WorkerCount(int requested) noexcept {
    return std::clamp(requested > 0 ? requested : ProcessorCount(), 1, MaxPiecesInFlight);
}

void ConvertAndClose(TTextFile& input, TTextFile& output, TConvertReport& report,
                     const std::function<void()>& convert) {
    report = {};
    try {
        convert();
        try {
            input.Close();
        } catch (const EInOutError&) {
            report.FailingFile = TFileSide::Input;
            throw;
        }
        try {
            output.Close();
        } catch (const EInOutError&) {
            report.FailingFile = TFileSide::Output;
            throw;
        }
    } catch (...) {
        report.LastLine = 0; // where a write failed is no line of the input
        input.SetStopRequest(nullptr);
        CloseAfterError(input);
        CloseAfterError(output);
        throw;
    }
}

void ConvertFile(TTextFile& input, TTextFile& output, const TIndexReader& currentIndex,
                 const TConvertOptions& options, TConvertReport& report) {
    ConvertAndClose(input, output, report, [&] {
        // The selection cannot change while the conversion runs.
        const int index = currentIndex();
        TConvertOptions resolved = options;
        resolved.Threads = WorkerCount(options.Threads);
        if (resolved.Threads <= 1 || !ConvertOnThreads(input, output, index, resolved, report)) {
            input.SetStopRequest(options.Stop);
            TProgressTicker ticker(options, input);
            const TRecordsResult result =
                ConvertRecords(input, output, index, options, report, &ticker);
            input.SetStopRequest(nullptr);
            report.Interrupted = result.Interrupted;
        }
    });
}

void ConvertFile(TTextFile& input, TTextFile& output, const TIndexReader& currentIndex) {
    TConvertReport report;
    ConvertFile(input, output, currentIndex, {}, report);
}

} // namespace geodatum

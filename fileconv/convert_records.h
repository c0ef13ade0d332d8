// The conversion loop over any reader and writer of coordinate-file text: the whole file in one
// thread, or one piece of it in a worker of the conversion pipeline.
#pragma once

#include "engine/molodensky.h"
#include "fileconv/convert_file.h"
#include "platform/conversions.h"
#include "platform/float_errors.h"
#include "platform/number_writing.h"
#include "platform/text_file.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace geodatum {

// Hands the progress of a conversion to options.Progress about ten times a second.
class TProgressTicker {
public:
    TProgressTicker(const TConvertOptions& options, const TTextFile& input)
        : m_progress(options.Progress), m_input(input),
          m_next(std::chrono::steady_clock::now() + Interval) {}

    // Points converted and written so far, from a loop that runs for every record: the clock is
    // looked at every thousand or so.
    void Count(std::uint64_t points) {
        if (m_progress && (points & 1023) == 0) {
            Report(points);
        }
    }

    // Points converted and written so far; reported when the time has come.
    void Report(std::uint64_t points) {
        if (!m_progress) {
            return;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= m_next) {
            m_next = now + Interval;
            m_progress({m_input.BytesRead(), m_input.InputSize(), m_base + points});
        }
    }

    // Points written before the loop that counts from 0 now.
    void SetBase(std::uint64_t base) noexcept { m_base = base; }

private:
    static constexpr std::chrono::milliseconds Interval{100};

    const std::function<void(const TConvertProgress&)>& m_progress;
    const TTextFile& m_input;
    std::chrono::steady_clock::time_point m_next;
    std::uint64_t m_base = 0;
};

// How a run of the loop ended, when it did not throw.
struct TRecordsResult {
    bool Interrupted = false; // stopped on request, or while waiting for input
    std::uint64_t Points = 0; // records converted
};

// Collects output lines in memory, as a file would write them.
class TStringWriter {
public:
    explicit TStringWriter(std::string& out) : m_out(out) {}
    void Write(std::string_view bytes) { m_out.append(bytes); }

private:
    std::string& m_out;
};

namespace convert_records_detail {

// Notes the file behind an input/output error of the system; the class library's own codes
// (an unreadable number, the end of the input) belong to the text, not to the file.
inline void NoteInputFailure(const EInOutError& error, TConvertReport& report) {
    if (error.SystemError != 0) {
        report.FailingFile = TFileSide::Input;
    }
}

} // namespace convert_records_detail

// Converts records from input (TTextFile or TTextReader) to output (TTextFile or TStringWriter)
// with the row `index` (nothing is written for an index outside 0 to 5) and the decimals of
// options until the end of the input, or until a non-zero *options.Stop at a record boundary.
// report.LastLine follows the records converted; on an error, report tells the line or the file it
// belongs to, and the error is rethrown. Lines are the reader's own numbers. The first record read
// over more than one line is noted in report unless one is noted already. The ticker, when given,
// hears of every record.
template <typename TInput, typename TOutput>
TRecordsResult ConvertRecords(TInput& input, TOutput& output, int index,
                              const TConvertOptions& options, TConvertReport& report,
                              TProgressTicker* ticker = nullptr) {
    using convert_records_detail::NoteInputFailure;
    const std::atomic<int>* const stop = options.Stop;
    TRecordsResult result;
    // Each output line is put together here and handed to the output whole: three numbers of at
    // most FileFixedMaxText characters each, two blanks and the line end.
    constexpr int Width = 4;
    static_assert(Width <= FileFixedMaxText);
    char line[3 * FileFixedMaxText + 4];
    try {
        for (;;) {
            if (stop != nullptr && stop->load(std::memory_order_relaxed) != 0) {
                result.Interrupted = true;
                return result;
            }
            // The end test skips blanks and line ends first, before the first record too:
            // trailing empty lines make no record, and an empty input gives an empty output.
            try {
                if (input.SeekEof()) {
                    return result;
                }
            } catch (const EInOutError& error) {
                NoteInputFailure(error, report);
                throw;
            }
            const std::int64_t recordLine = input.LineNumber();
            TGeoPoint point{};
            for (long double* field : {&point.Latitude, &point.Longitude, &point.Height}) {
                try {
                    *field = input.ReadNumber();
                } catch (const EInOutError& error) {
                    NoteInputFailure(error, report);
                    if (report.FailingFile == TFileSide::None) {
                        // Past the end of the input no number stands anywhere: the record is
                        // named by its first line; an unreadable number by its own.
                        report.FailingLine =
                            error.ErrorCode == IoReadBeyondEnd ? recordLine : input.LineNumber();
                    }
                    throw;
                } catch (const EOverflow&) {
                    report.FailingLine = input.LineNumber();
                    throw;
                }
            }
            const std::int64_t endLine = input.LineNumber();
            if (endLine != recordLine && report.SpanningRecordLine == 0) {
                report.SpanningRecordLine = recordLine;
                report.SpanningRecordEndLine = endLine;
            }
            try {
                input.ReadLn();
            } catch (const EInOutError& error) {
                NoteInputFailure(error, report);
                throw;
            }
            std::optional<TGeoPoint> converted;
            try {
                converted = TransformPoint(index, point, true);
            } catch (const EMathError&) {
                report.FailingLine = recordLine;
                throw;
            }
            if (converted) {
                try {
                    char* p = line;
                    p = WriteFileFixed(p, converted->Latitude, Width, options.DegreeDecimals);
                    *p++ = ' ';
                    p = WriteFileFixed(p, converted->Longitude, Width, options.DegreeDecimals);
                    *p++ = ' ';
                    p = WriteFileFixed(p, converted->Height, Width, options.MetreDecimals);
                    *p++ = '\r';
                    *p++ = '\n';
                    output.Write(std::string_view(line, static_cast<std::size_t>(p - line)));
                } catch (const EInOutError&) {
                    report.FailingFile = TFileSide::Output;
                    throw;
                }
            }
            report.LastLine = endLine;
            ++result.Points;
            if (ticker != nullptr) {
                ticker->Count(result.Points);
            }
        }
    } catch (const EInterrupted&) {
        result.Interrupted = true; // the record awaited is given up
        return result;
    }
}

} // namespace geodatum

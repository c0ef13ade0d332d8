// The conversion loop of coordinate files: three numbers a record in, one line a point out.
#pragma once

#include "platform/dialogs.h"
#include "platform/text_file.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace geodatum {

// The file whose reading or writing failed.
enum class TFileSide { None, Input, Output };

// What a conversion tells besides its error.
struct TConvertReport {
    // When it throws: the line (from 1) the error names, 0 when it belongs to no line. An
    // unreadable number names the line it stands on; a record cut short by the end of the input
    // and a floating-point error name the line on which the record begins.
    std::int64_t FailingLine = 0;
    // When it throws: the file whose reading, writing or closing failed (the error belongs to no
    // line then), or None.
    TFileSide FailingFile = TFileSide::None;
    // Set when the conversion stopped on request before the end of the input.
    bool Interrupted = false;
    // When it returns: the line on which the last converted record ends (where its third number
    // stands), 0 when none was converted; every record up to it has its line written, none after
    // it. 0 when it throws.
    std::int64_t LastLine = 0;
    // The first record, in input order, read whole over more than one line: the line it begins
    // on and the line its third number stands on; both 0 when every record read stood on one
    // line. Kept when the conversion throws.
    std::int64_t SpanningRecordLine = 0;
    std::int64_t SpanningRecordEndLine = 0;
};

// How far a conversion has come.
struct TConvertProgress {
    std::uint64_t BytesRead = 0; // of the input, read ahead of the points a little
    std::uint64_t InputSize = 0; // 0 when not known (a pipe, a terminal, a device)
    std::uint64_t Points = 0;    // records converted and written
};

struct TConvertOptions {
    // A stop request (nullptr for none): once it holds a non-zero value the conversion stops at
    // the next record boundary, writes what it converted, closes both files and returns with
    // report.Interrupted set. A record whose input is still awaited from a pipe or terminal is
    // given up. May be set from a signal handler or another thread.
    const std::atomic<int>* Stop = nullptr;
    // Threads that convert: 1 converts in the calling thread, record after record; more cut the
    // input into pieces at record boundaries, convert them side by side and write them in input
    // order, with the same output, errors, line numbers and reports; 0 takes the number of
    // processors the program may run on.
    int Threads = 0;
    // Sizes of the pieces (0 for the defaults; tests make them tiny): a piece is cut at the first
    // record boundary after PieceBytes bytes or PieceRecords records. When no boundary comes
    // within StreamAfter bytes, the rest of the input converts in the calling thread.
    std::size_t PieceBytes = 0;
    std::uint64_t PieceRecords = 0;
    std::size_t StreamAfter = 0;
    // Called now and then from the calling thread while the conversion runs, about ten times a
    // second; empty for none.
    std::function<void(const TConvertProgress&)> Progress;
    // Decimals written for latitude and longitude, and for the height, in the program's own
    // format (0 to 18).
    int DegreeDecimals = 4;
    int MetreDecimals = 3;
};

// The number of processors the program may run on, at least 1.
int ProcessorCount() noexcept;

// The most pieces of the input read but not yet written, whatever the number of workers: more
// workers than this could never all be busy.
inline constexpr int MaxPiecesInFlight = 16;

// The workers a conversion runs for the threads asked for (0: one a processor): from 1 to
// MaxPiecesInFlight. A count it returned is returned unchanged, so that a caller who resolves it
// once and hands it on gets the same number everywhere.
int WorkerCount(int requested) noexcept;

// Converts every record of the opened input into the created output with the transformation
// index read from currentIndex, then closes both. On an error (EInOutError, EMathError) both
// files are closed, the output keeping the lines written before, and the error is rethrown;
// report says where it happened.
void ConvertFile(TTextFile& input, TTextFile& output, const TIndexReader& currentIndex,
                 const TConvertOptions& options, TConvertReport& report);

void ConvertFile(TTextFile& input, TTextFile& output, const TIndexReader& currentIndex);

} // namespace geodatum

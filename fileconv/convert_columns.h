// Column files (one record a line, fields by position or by header) converted from an opened
// input into a created output, or from a byte source into a byte sink: one format of the
// conversion pipeline, run in the calling thread or on workers, with the same output, errors
// and counts.
#pragma once

#include "columns/column_converter.h"
#include "columns/column_layout.h"
#include "columns/column_options.h"
#include "fileconv/convert_file.h"
#include "platform/text_file.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace geodatum {

// Fills buffer with up to capacity bytes and returns how many; 0 at the end of the input.
using TByteSource = std::function<std::size_t(char* buffer, std::size_t capacity)>;
// Takes the next bytes of the output.
using TByteSink = std::function<void(std::string_view bytes)>;
// Takes each line error, in line order.
using TErrorSink = std::function<void(const TLineError& error)>;

struct TColumnRun {
    std::int64_t Lines = 0;   // lines read, header and comments included
    std::int64_t Records = 0; // lines that held a record, converted or left out
    std::int64_t LeftOut = 0; // records that failed (reported to the error sink)
    bool Stopped = false;     // the conversion ended at an error, the rest of the input unread
    bool Interrupted = false; // the conversion ended on a stop request
};

// Makes the chunk converter that worker number `worker` (0 to the number of threads - 1) uses
// for the file's layout. Called from one thread, once a worker, before any converting starts;
// each converter is then used by one thread at a time.
using TWorkerConverterFactory =
    std::function<TChunkConverter(int worker, const TColumnLayout& layout)>;

struct TColumnConversion {
    // How lines are read and written, KeepGoing included.
    TColumnOptions Options;
    TWorkerConverterFactory MakeConverter;
    // Takes each line error in input order, from the calling thread: every failed line (with
    // KeepGoing) or the one that stopped the conversion, and a header naming no coordinates.
    TErrorSink Errors;
};

// Converts every line of the open input into the created output as ConvertColumnStream does,
// then closes both; returns the counts. The input is cut into pieces of whole lines
// (options.PieceBytes and PieceRecords lines, and where a pipe pauses), the lines before the
// data included, so memory stays bounded: options.Threads 1 converts them in the calling thread,
// more (0: one a processor) side by side, with the same output bytes, the same errors in the
// same order and the same counts. A line longer than MaxLineLength is an error for that line and
// is never held whole. On a stop request (options.Stop) the conversion ends between lines with
// report.Interrupted set (see RunPipeline for which pieces are written); report.LastLine is then
// the number of lines dealt with (written, or reported). On an input/output error both files are
// closed, the output keeping what was written, and the error is rethrown with
// report.FailingFile set.
TColumnRun ConvertColumnFile(TTextFile& input, TTextFile& output,
                             const TColumnConversion& conversion, const TConvertOptions& options,
                             TConvertReport& report);

// Converts the source into the sink: a byte-order mark, comments, blank lines and header lines
// are copied (a header line with options.Appended's name after it, see AppendPreambleLine),
// every record converted (TColumnConverter), each line keeping its line end. Every failing
// record goes to the error sink and is left out; the first one stops the conversion unless
// options.KeepGoing, with every line before it written. A header that names no coordinates
// stops it whatever KeepGoing says. A line longer than MaxLineLength is an error for that line,
// read past without being held. The output reaches the sink in blocks, all of it before the
// function returns; exceptions of the source and the sinks pass through.
TColumnRun ConvertColumnStream(const TColumnOptions& options, const TPointTransform& transform,
                               const TByteSource& source, const TByteSink& sink,
                               const TErrorSink& errors);

// Makes the converter of the data lines once the layout is known.
using TChunkConverterFactory = std::function<TChunkConverter(const TColumnLayout& layout)>;

// What a caller may ask of a running conversion besides its bytes.
struct TStreamControl {
    // A stop request (nullptr for none), looked at before every read: once it holds a non-zero
    // value reading ends, the whole lines read are converted and written, and the conversion
    // ends with Interrupted set, every line dealt with (Lines) written or reported and nothing
    // after them. A source waiting for input may then give 0 bytes, which does not count as the
    // end of the input. May be set from a signal handler or another thread.
    const std::atomic<int>* Stop = nullptr;
    // Called after every piece written with the counts so far; empty for none.
    std::function<void(const TColumnRun& run)> Progress;
};

// The same in the calling thread with the data lines converted by the chunk converter made for
// the file's layout (see TColumnConverter::ConvertChunk for what it must do). Exceptions of the
// factory and the converter pass through. An exception of the source passes through once the
// whole lines read before it are dealt with and written.
TColumnRun ConvertColumnStream(const TColumnOptions& options,
                               const TChunkConverterFactory& makeConverter,
                               const TByteSource& source, const TByteSink& sink,
                               const TErrorSink& errors, const TStreamControl& control = {});

} // namespace geodatum

// Column files (one record a line, fields by position or by header) converted from an opened
// input into a created output: on one thread as one stream, or through the conversion
// pipeline, with the same output, errors and counts.
#pragma once

#include "columns/column_converter.h"
#include "columns/column_layout.h"
#include "columns/column_options.h"
#include "columns/column_stream.h"
#include "fileconv/convert_file.h"
#include "platform/text_file.h"

#include <functional>

namespace geodatum {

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
// then closes both; returns the counts. options.Threads 1 converts in the calling thread; more
// (0: one a processor) cut the input into pieces of whole lines (options.PieceBytes and
// PieceRecords lines) converted side by side, with the same output bytes, the same errors in
// the same order and the same counts. A line longer than MaxLineLength is an error for that
// line and is never held whole. On a stop request (options.Stop) the conversion ends between
// lines with report.Interrupted set; report.LastLine is then the number of lines dealt with
// (written, or reported). On an input/output error both files are closed, the output keeping
// what was written, and the error is rethrown with report.FailingFile set.
TColumnRun ConvertColumnFile(TTextFile& input, TTextFile& output,
                             const TColumnConversion& conversion, const TConvertOptions& options,
                             TConvertReport& report);

} // namespace geodatum

// The conversion loop of coordinate files: three numbers a record in, one line a point out.
#pragma once

#include "platform/dialogs.h"
#include "platform/text_file.h"

#include <atomic>
#include <cstdint>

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
    // The line on which the last converted record ends (where its third number stands), 0 when
    // none was converted: every record up to it has its line written, none after it.
    std::int64_t LastLine = 0;
};

struct TConvertOptions {
    // A stop request (nullptr for none): once it holds a non-zero value the conversion stops at
    // the next record boundary, writes what it converted, closes both files and returns with
    // report.Interrupted set. A record whose input is still awaited from a pipe or terminal is
    // given up. May be set from a signal handler or another thread.
    const std::atomic<int>* Stop = nullptr;
};

// Converts every record of the opened input into the created output with the transformation
// index read from currentIndex, then closes both. On an error (EInOutError, EMathError) both
// files are closed, the output keeping the lines written before, and the error is rethrown;
// report says where it happened.
void ConvertFile(TTextFile& input, TTextFile& output, const TIndexReader& currentIndex,
                 const TConvertOptions& options, TConvertReport& report);

void ConvertFile(TTextFile& input, TTextFile& output, const TIndexReader& currentIndex);

} // namespace geodatum

// The conversion loop of coordinate files: three numbers a record in, one line a point out.
#pragma once

#include "platform/dialogs.h"
#include "platform/text_file.h"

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
};

// Converts every record of the opened input into the created output with the transformation
// index read from currentIndex, then closes both. On an error (EInOutError, EMathError) both
// files are closed, the output keeping the lines written before, and the error is rethrown;
// report says where it happened.
void ConvertFile(TTextFile& input, TTextFile& output, const TIndexReader& currentIndex,
                 TConvertReport& report);

void ConvertFile(TTextFile& input, TTextFile& output, const TIndexReader& currentIndex);

} // namespace geodatum

// The conversion loop of coordinate files: three numbers a record in, one line a point out.
#pragma once

#include "platform/dialogs.h"
#include "platform/text_file.h"

#include <cstdint>

namespace geodatum {

// Converts every record of the opened input into the created output with the transformation
// index read from currentIndex, then closes both. On an error (EInOutError, EMathError) both
// files are closed, the output keeping the lines written before, and the error is rethrown.
void ConvertFile(TTextFile& input, TTextFile& output, const TIndexReader& currentIndex);

// As above; when it throws, failingLine is the line (from 1) on which the failing record
// begins, or 0 when the error belongs to no record (writing or closing the output).
void ConvertFile(TTextFile& input, TTextFile& output, const TIndexReader& currentIndex,
                 std::int64_t& failingLine);

} // namespace geodatum

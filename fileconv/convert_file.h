// The conversion loop of coordinate files: three numbers a record in, one line a point out.
#pragma once

#include "platform/dialogs.h"
#include "platform/text_file.h"

namespace geodatum {

// Converts every record of the opened input into the created output with the transformation
// index read from currentIndex, then closes both. On an error (EInOutError, EMathError) both
// files are closed, the output keeping the lines written before, and the error is rethrown.
void ConvertFile(TTextFile& input, TTextFile& output, const TIndexReader& currentIndex);

} // namespace geodatum

// The conversion on several threads: one reads the input and cuts it into pieces at record
// boundaries, workers convert the pieces, the calling thread writes their lines in input order.
#pragma once

#include "fileconv/convert_file.h"
#include "platform/text_file.h"

namespace geodatum {

// Converts the open input into the open output with the row `index` as the one-thread loop
// does, on options.Threads workers (1 when it is 0) besides a reading thread and the calling one.
// Leaves both files open; throws what the loop would throw, with report filled the same way.
// Returns false, having read nothing, when the threads cannot be started.
bool ConvertOnThreads(TTextFile& input, TTextFile& output, int index,
                      const TConvertOptions& options, TConvertReport& report);

} // namespace geodatum

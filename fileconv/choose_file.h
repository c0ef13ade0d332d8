// The choice of the input and output files through the open and save dialogs.
#pragma once

#include "platform/dialogs.h"
#include "platform/text_file.h"

namespace geodatum {

// Shows the open dialog (ForReading true) or the save dialog until a usable file is chosen and
// opened for reading, or created for writing; false when the user gave up.
bool ChooseFile(TDialogs& dialogs, TTextFile& file, bool ForReading);

// The file mode of a pick in the list: choose the input, then the output, then convert. The
// input is closed at once when the output choice is given up.
void ConvertChosenFiles(TDialogs& dialogs, const TIndexReader& currentIndex);

} // namespace geodatum

// Manual mode: one point typed as degrees, minutes and seconds in six input boxes, transformed
// without height and shown in the result box.
#pragma once

#include "platform/dialogs.h"

#include <string_view>

namespace geodatum {

// Asks for one number with the input box (default text one blank). Returns false, with value 0,
// when the answer is exactly the blank (Cancel, or OK on the unchanged default); asks again after
// "VALOR INVÁLIDO!" (caption "Redigite", warning icon, owned by the main window) while the
// answer is not a number for StrToFloat. Caption and prompt are Windows-1252. Only EConvertError
// is caught; anything else the dialogs throw passes on.
bool AskNumber(TDialogs& dialogs, std::string_view caption, std::string_view prompt,
               long double& value);

// Shows the result box "Latitude:    <lat>\nLongitude: <lon>" (FloatToStrF, precision 8, four
// decimals), caption "Resultados obtidos", information icon, OK, owned by the main window.
void ShowResult(TDialogs& dialogs, long double latitude, long double longitude);

// Runs the six questions, transforms the point by the transformation index read after the
// last of them and shows the result; a cancelled question or an index outside 0 to 5 ends it
// silently. Floating-point errors of the point (EOverflow from DmsToDegrees) and of the
// transformation are thrown (EMathError).
void ConvertManualPoint(TDialogs& dialogs, const TIndexReader& currentIndex);

} // namespace geodatum

// Manual mode: the six questions, the degrees-minutes-seconds sum and the result box.
#include "manual/manual_entry.h"

#include "engine/angles.h"
#include "engine/molodensky.h"
#include "platform/conversions.h"
#include "platform/cp1252.h"

#include <optional>
#include <string>

namespace geodatum {

namespace {

// The user's texts, Windows-1252.
constexpr std::string_view LatitudeCaption = "Digite os dados da Latitude"_cp1252;
constexpr std::string_view LongitudeCaption = "Digite os dados da Longitude"_cp1252;
constexpr std::string_view DegreesPrompt = "Digite o número de graus:"_cp1252;
constexpr std::string_view MinutesPrompt = "Digite o número de minutos:"_cp1252;
constexpr std::string_view SecondsPrompt = "Digite o número de segundos:"_cp1252;
constexpr std::string_view InvalidValueText = "VALOR INVÁLIDO!"_cp1252;
constexpr std::string_view InvalidValueCaption = "Redigite"_cp1252;
constexpr std::string_view ResultCaption = "Resultados obtidos"_cp1252;
constexpr std::string_view ResultLatitudeLabel = "Latitude:    "_cp1252;
constexpr std::string_view ResultLongitudeLabel = "Longitude: "_cp1252;

// The input box's default text; an answer equal to it is a cancelled question.
constexpr std::string_view CancelMark = " ";

// The result box writes each coordinate with 8 significant digits and 4 decimals.
constexpr int ResultPrecision = 8;
constexpr int ResultDigits = 4;

// Asks for degrees, minutes and seconds under one caption and sums them; false when one of the
// three questions was cancelled.
bool AskAngle(TDialogs& dialogs, std::string_view caption, long double& angle) {
    long double degrees = 0.0L;
    long double minutes = 0.0L;
    long double seconds = 0.0L;
    if (!AskNumber(dialogs, caption, DegreesPrompt, degrees) ||
        !AskNumber(dialogs, caption, MinutesPrompt, minutes) ||
        !AskNumber(dialogs, caption, SecondsPrompt, seconds)) {
        return false;
    }
    angle = DmsToDegrees(degrees, minutes, seconds);
    return true;
}

} // namespace

bool AskNumber(TDialogs& dialogs, std::string_view caption, std::string_view prompt,
               long double& value) {
    for (;;) {
        const std::string text = dialogs.InputBox(caption, prompt, CancelMark);
        if (text == CancelMark) {
            value = 0.0L;
            return false;
        }
        try {
            value = StrToFloat(text);
            return true;
        } catch (const EConvertError&) {
            // Not a number: the warning below, then the same question again.
        }
        dialogs.MessageBoxA(TBoxOwner::MainWindow, InvalidValueText, InvalidValueCaption,
                            MB_OK | MB_ICONWARNING);
    }
}

void ShowResult(TDialogs& dialogs, long double latitude, long double longitude) {
    std::string text(ResultLatitudeLabel);
    text += FloatToStrF(latitude, ResultPrecision, ResultDigits);
    text += '\n';
    text += ResultLongitudeLabel;
    text += FloatToStrF(longitude, ResultPrecision, ResultDigits);
    dialogs.MessageBoxA(TBoxOwner::MainWindow, text, ResultCaption, MB_OK | MB_ICONINFORMATION);
}

void ConvertManualPoint(TDialogs& dialogs, const TIndexReader& currentIndex) {
    long double latitude = 0.0L;
    long double longitude = 0.0L;
    if (!AskAngle(dialogs, LatitudeCaption, latitude) ||
        !AskAngle(dialogs, LongitudeCaption, longitude)) {
        return;
    }
    // The selection may have changed while the questions showed; the one in force now counts.
    const std::optional<TGeoPoint> result =
        TransformPoint(currentIndex(), TGeoPoint{latitude, longitude, 0.0L}, false);
    if (!result) {
        return;
    }
    ShowResult(dialogs, result->Latitude, result->Longitude);
}

} // namespace geodatum

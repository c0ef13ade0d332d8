// A point's answer written as column mode writes its values.
#include "official_text/answer_text.h"

#include "columns/coordinate_text.h"
#include "official/official_listing.h"
#include "official_text/copy_forms.h"

namespace geodatum {

namespace {

std::string Decimal(long double value, int decimals) {
    std::string text;
    AppendDecimal(text, value, decimals, false);
    return text;
}

std::string Dms(long double latitude, long double longitude) {
    std::string text;
    if (!AppendDms(text, latitude, TAxis::Latitude, DefaultSecondsDecimals, false)) {
        return {};
    }
    text += ' ';
    if (!AppendDms(text, longitude, TAxis::Longitude, DefaultSecondsDecimals, false)) {
        return {};
    }
    return text;
}

} // namespace

TPointLines PointLines(const TPointAnswerer& answerer, const TPointAnswer& answer,
                       const TPointText& typed, int decimals) {
    TPointLines lines;
    const long double first = answer.Point.First;
    const long double second = answer.Point.Second;
    const TCoordinateUnit unit = answerer.Target().Kind == TSystemKind::Projected
                                     ? TCoordinateUnit::Metres
                                     : TCoordinateUnit::Degrees;
    if (unit == TCoordinateUnit::Metres) {
        lines.First = Decimal(first, DefaultMetreDecimals);
        lines.Second = Decimal(second, DefaultMetreDecimals);
    } else {
        lines.First = Decimal(first, decimals);
        lines.Second = Decimal(second, decimals);
        lines.Dms = Dms(first, second);
    }
    const TOperationInfo& operation = answerer.Operations().at(answer.Operation);
    lines.Operation = operation.Code + " — " + operation.Name;
    lines.Accuracy = AccuracyText(operation);
    if (answer.TableDistance) {
        lines.TableMetres = Decimal(*answer.TableDistance, 3);
    }
    if (typed.Height) {
        lines.Height = Decimal(answer.Point.Height, DefaultMetreDecimals);
    }
    lines.CopyLine = CommandLineForm(CopyPointOf(answerer, answer, typed, decimals));
    return lines;
}

TCopyPoint CopyPointOf(const TPointAnswerer& answerer, const TPointAnswer& answer,
                       const TPointText& typed, int decimals) {
    TCopyPoint point;
    point.Typed = typed;
    point.Converted = answer.Point;
    point.TargetUnit = answerer.Target().Kind == TSystemKind::Projected ? TCoordinateUnit::Metres
                                                                        : TCoordinateUnit::Degrees;
    point.DegreeDecimals = decimals;
    // As the command: operations between 2D systems leave heights as typed.
    point.HeightAsTyped = !answerer.Source().HasHeight && !answerer.Target().HasHeight;
    return point;
}

std::string OperationsTried(const std::vector<TOperationInfo>& operations) {
    std::string text;
    int number = 0;
    for (const TOperationInfo& operation : operations) {
        if (!text.empty()) {
            text += '\n';
        }
        text += std::to_string(++number) + ". " + operation.Code + " — " + operation.Name + " (" +
                (operation.Unusable.empty() ? operation.Area : operation.Unusable) + ")";
    }
    return text;
}

} // namespace geodatum

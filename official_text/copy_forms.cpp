// A converted point written in each form it is copied in.
#include "official_text/copy_forms.h"

namespace geodatum {

namespace {

// Writes with '.' and then replaces every '.' with decimalMark, so the digits are the same
// whatever mark is asked for.
std::string Decimal(long double value, int decimals, char decimalMark) {
    std::string text;
    AppendDecimal(text, value, decimals, false);
    if (decimalMark != '.') {
        for (char& c : text) {
            c = c == '.' ? decimalMark : c;
        }
    }
    return text;
}

// Only a typed height counts; the converted Height is ignored when the user typed none.
bool HasHeight(const TCopyPoint& point) {
    return point.Typed.Height.has_value();
}

} // namespace

std::string CommandLineForm(const TCopyPoint& point) {
    TColumnOptions options;
    options.DegreeDecimals = point.DegreeDecimals;
    options.DecimalComma = point.Typed.DecimalComma;
    std::string height;
    if (HasHeight(point)) {
        // The typed text is kept verbatim, with the user's digits and decimal mark; otherwise the
        // converted height is written with the typed decimal mark.
        if (point.HeightAsTyped) {
            height = point.Typed.HeightText;
        } else {
            AppendDecimal(height, point.Converted.Height, options.MetreDecimals,
                          options.DecimalComma);
        }
    }
    std::string line;
    // If AppendPointLine cannot write a value, the whole form is empty rather than a partial line.
    if (!AppendPointLine(line, point.Converted.First, point.Converted.Second, point.TargetUnit,
                         point.Typed.Separator, options, height)) {
        return {};
    }
    return line;
}

std::string SpreadsheetRowForm(const TCopyPoint& point, char decimalMark) {
    // Metres take DefaultMetreDecimals and degrees the point's DegreeDecimals; the height always
    // takes DefaultMetreDecimals.
    const int decimals =
        point.TargetUnit == TCoordinateUnit::Metres ? DefaultMetreDecimals : point.DegreeDecimals;
    std::string row = Decimal(point.Converted.First, decimals, decimalMark) + '\t' +
                      Decimal(point.Converted.Second, decimals, decimalMark);
    if (HasHeight(point)) {
        row += '\t' + Decimal(point.Converted.Height, DefaultMetreDecimals, decimalMark);
    }
    return row;
}

std::string DmsForm(const TCopyPoint& point) {
    // A projected target has no degrees to show, so the DMS form is empty.
    if (point.TargetUnit == TCoordinateUnit::Metres) {
        return {};
    }
    std::string text;
    if (!AppendDms(text, point.Converted.First, TAxis::Latitude, DefaultSecondsDecimals, false)) {
        return {};
    }
    text += ' ';
    if (!AppendDms(text, point.Converted.Second, TAxis::Longitude, DefaultSecondsDecimals, false)) {
        return {};
    }
    if (HasHeight(point)) {
        // The height here always uses '.', whatever decimal mark was typed.
        text += ' ' + Decimal(point.Converted.Height, DefaultMetreDecimals, '.');
    }
    return text;
}

} // namespace geodatum

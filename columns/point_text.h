// One point typed or pasted as a pair of values and an optional height, in any form column mode
// reads a coordinate field in, and the line column mode would write for its converted values.
#pragma once

#include "columns/column_options.h"
#include "columns/coordinate_text.h"

#include <optional>
#include <string>
#include <string_view>

namespace geodatum {

// What stands between the values of a typed point.
enum class TPairSeparator {
    Blanks,    // one or more spaces
    Semicolon, // ';', blanks around it allowed
    Tab,       // one tab, blanks around it allowed
    Comma,     // ',' between values written with a decimal point, blanks around it allowed
};

struct TPointText {
    bool Valid = false;
    // The two values in the order typed: latitude and longitude in degrees (south and west
    // negative), or easting and northing in metres.
    long double First = 0.0L;
    long double Second = 0.0L;
    // A third value: the height in metres, as typed after the two (ReadHeight); unset for a
    // pair. HeightText is its text, blanks around it removed.
    std::optional<long double> Height;
    std::string HeightText;
    TPairSeparator Separator = TPairSeparator::Blanks;
    bool DecimalComma = false; // the values were written with ',' before their decimals
    // When not Valid: why, as column mode words a refused field ("latitude out of range: 95"),
    // or "type two values: latitude and longitude" ("easting and northing" in metres) when the
    // text cannot be cut into two or three values, "the text reads as two points in more than
    // one way" when two readings give different points, "" for an empty text.
    TMessage Problem;
};

// Reads a pair, or a pair and a height, typed or pasted in one field:
// - the values are separated by ';' or a tab (blanks around them allowed), or by ',' where
//   the values are written with a decimal point, or by blanks;
// - a third value is the height in metres ("-23.55 -46.63 760", "-23,55\t-46,63\t760");
// - each value is read as column mode reads a coordinate field (ReadCoordinate in degrees,
//   ReadHeight in metres), with a decimal point or a decimal comma: "-23.55 -46.63",
//   "-23,55; -46,63", "-23,55 -46,63", "23°33'S 46°38'W", "S 23 33 1.8 W 46 38 1.5";
// - blanks may also stand inside a value (degrees, minutes and seconds, a letter before or after
//   the number): blanks between values are found by trying every cut of the text at a run of
//   blanks and keeping those whose two sides both read. Two cuts giving different points are
//   taken as the one that cuts the two coordinates into halves of as many words each (with a
//   height of one word after them), else refused;
// - blanks and line ends around the whole text are no part of the point (a row copied from a
//   spreadsheet ends with "\n" or "\r\n"), nor is one separator typed after the last value
//   ("-23.55;-46.63;").
TPointText ReadPointText(std::string_view text, TCoordinateUnit unit);

// The line column mode writes for a converted pair: the two values as a record of a file with
// the separator typed (a space for blanks, "; " is written ";"), each written as column mode
// writes it with these options (DegreeDecimals, MetreDecimals, SecondsDecimals for degrees,
// minutes and seconds; DecimalComma), the unit being the target's; then, when height is
// given, the separator and height as written (a height column's text). False, with nothing
// appended, for a value column mode could not write.
bool AppendPointLine(std::string& out, long double first, long double second, TCoordinateUnit unit,
                     TPairSeparator separator, const TColumnOptions& options,
                     std::string_view height = {});

} // namespace geodatum

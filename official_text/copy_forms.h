// The forms a converted point is copied in: the line the batch command writes for it, a
// spreadsheet's row and the degrees, minutes and seconds as the window shows them.
#pragma once

#include "columns/coordinate_text.h"
#include "columns/point_text.h"
#include "official/official_converter.h"

#include <string>

namespace geodatum {

struct TCopyPoint {
    // The point as typed: its separator, decimal mark and height (HeightText).
    TPointText Typed;
    // The converted point in the target system: latitude, longitude in degrees or easting,
    // northing in metres; Height in metres, what the operation made of the typed height.
    TOfficialPoint Converted{};
    TCoordinateUnit TargetUnit = TCoordinateUnit::Degrees;
    int DegreeDecimals = 8; // decimals of degrees (metres and heights get DefaultMetreDecimals)
    // Operations between 2D systems leave the height as it is: the command writes it back as
    // typed. Otherwise the converted height is written.
    bool HeightAsTyped = true;
};

// The line the batch command (column mode between the two systems) writes for the point typed
// as one line of a file: the values with the separator and decimal mark typed (one separator
// between values, whatever was typed after the last), the height, when typed, as the command
// writes a height column. Empty for a value the command could not write.
std::string CommandLineForm(const TCopyPoint& point);

// A spreadsheet's row: the values (and the converted height, when typed) separated by tabs, in
// decimal notation with decimalMark, no quotes, no thousands separators.
std::string SpreadsheetRowForm(const TCopyPoint& point, char decimalMark);

// The latitude and longitude in degrees, minutes and seconds with DefaultSecondsDecimals, as
// the window's field shows them ("23°33'01.6081\"S 46°37'49.6447\"W"), and the converted height
// in metres after them when typed ("... 760.000"); empty for a target in metres.
std::string DmsForm(const TCopyPoint& point);

} // namespace geodatum

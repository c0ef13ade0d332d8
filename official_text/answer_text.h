// A point's official answer as the official window writes it: the two values, degrees, minutes
// and seconds, the operation, its accuracy, the table's distance and the line to copy.
#pragma once

#include "columns/point_text.h"
#include "official/point_answer.h"
#include "official_text/copy_forms.h"

#include <optional>
#include <string>
#include <vector>

namespace geodatum {

struct TPointLines {
    std::string First;     // latitude or easting
    std::string Second;    // longitude or northing
    std::string Dms;       // both in degrees, minutes and seconds; empty in metres
    std::string Height;    // the converted height, metres with 3 decimals; empty when none typed
    std::string Operation; // "code — name"
    std::string Accuracy;
    // Metres from the legacy table's answer, 3 decimals; none when the table gave none.
    std::optional<std::string> TableMetres;
    // The line column mode would write for the point (CommandLineForm), with the separator and
    // decimal mark typed.
    std::string CopyLine;
};

// The lines of a converted answer of answerer for the point typed; decimals are those of
// degrees (metres get DefaultMetreDecimals).
TPointLines PointLines(const TPointAnswerer& answerer, const TPointAnswer& answer,
                       const TPointText& typed, int decimals);

// The point to copy of a converted answer of answerer for the point typed.
TCopyPoint CopyPointOf(const TPointAnswerer& answerer, const TPointAnswer& answer,
                       const TPointText& typed, int decimals);

// The operations tried, one a line: "1. code — name (area, or why it was unusable)".
std::string OperationsTried(const std::vector<TOperationInfo>& operations);

} // namespace geodatum

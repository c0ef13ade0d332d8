// A point's official answer as the official window writes it: the two values, degrees, minutes
// and seconds, the operation in words, its accuracy, the legacy method's difference and the line
// to copy.
#pragma once

#include "columns/point_text.h"
#include "official/point_answer.h"
#include "official_text/copy_forms.h"
#include "official_text/text_words.h"

#include <string>
#include <vector>

namespace geodatum {

struct TPointLines {
    // As the command writes them, whatever the locale.
    std::string First;  // latitude or easting
    std::string Second; // longitude or northing
    std::string Dms;    // both in degrees, minutes and seconds; empty in metres
    std::string Height; // the converted height, metres with 3 decimals; empty when none typed
    // In words: "SAD69 to SIRGAS 2000, IBGE grid (accuracy 1 m)".
    std::string Operation;
    // The operation as PROJ records it: "DERIVED_FROM(EPSG):5528 — SAD69 to SIRGAS 2000 (2)".
    std::string OperationCode;
    // "1 m", or "not stated here" for a point where the operation's box is wider than the area
    // it describes.
    std::string Accuracy;
    // "Difference from the legacy method (abridged Molodensky): 4.459 m", or why there is none.
    std::string Legacy;
    // Empty, or what the point's place means for its accuracy.
    std::string Note;
    // The line column mode would write for the point (CommandLineForm), with the separator and
    // decimal mark typed.
    std::string CopyLine;
};

// The lines of a converted answer of answerer for the point typed; decimals are those of
// degrees (metres get DefaultMetreDecimals).
TPointLines PointLines(const TPointAnswerer& answerer, const TPointAnswer& answer,
                       const TPointText& typed, int decimals, const TTextWords& words);

// The point to copy of a converted answer of answerer for the point typed.
TCopyPoint CopyPointOf(const TPointAnswerer& answerer, const TPointAnswer& answer,
                       const TPointText& typed, int decimals);

// An operation in words, from one system to the other: "SAD69 to SIRGAS 2000, IBGE grid".
std::string OperationWords(const TSystemInfo& source, const TSystemInfo& target,
                           const TOperationInfo& operation, const TTextWords& words);

// The operations tried, one a line: "1. SAD69 to SIRGAS 2000, IBGE grid: area of use ..." (or
// why it was not used).
std::string OperationsTried(const TPointAnswerer& answerer, const TTextWords& words);

} // namespace geodatum

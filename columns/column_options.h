// The settings of column mode (one record a line, fields chosen by position or by a header) and
// the readers of their command-line values.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace geodatum {

// What separates the fields of a line.
enum class TDelimiter {
    Auto,      // judged on the first data line: tab, else ';', else ',' (not under a decimal
               // comma), else blanks
    Comma,     // ','
    Semicolon, // ';'
    Tab,       // one tab
    Blanks,    // a run of spaces and tabs; blanks before the first field and after the last
               // separate nothing
};

// 1-based field positions of the coordinates; Height 0 when the file has no height. In metres,
// Latitude is the easting's position and Longitude the northing's.
struct TColumnSelection {
    int Latitude = 0;
    int Longitude = 0;
    int Height = 0;
};

// What the two coordinate columns of a system hold.
enum class TCoordinateUnit {
    Degrees, // latitude, longitude: decimal degrees or degrees, minutes and seconds, within range
    Metres,  // easting, northing of a projection: plain decimal numbers, no range, no letters
};

// A column added after the last field of every record, its value given by the transformation,
// and its name after the last field of every header line.
struct TAppendedColumn {
    std::string Name;
    int Decimals = 3;
};

// The largest field position a selection may name.
inline constexpr int MaxColumn = 10'000;

// The most decimals of degrees or metres, and of seconds in degrees, minutes and seconds.
inline constexpr int MaxDecimals = 18;
inline constexpr int MaxSecondsDecimals = 15;

// Column mode's defaults: degrees to 8 decimals and metres to 3 (about a millimetre), seconds to
// 4 decimals (about 3 mm).
inline constexpr int DefaultDegreeDecimals = 8;
inline constexpr int DefaultMetreDecimals = 3;
inline constexpr int DefaultSecondsDecimals = 4;

struct TColumnOptions {
    TDelimiter Delimiter = TDelimiter::Auto;
    // The coordinates' positions; without them a header naming the columns chooses, else
    // fields 1, 2 and, when the first data line has it, 3.
    std::optional<TColumnSelection> Columns;
    // Numbers read and written with ',' before the decimals.
    bool DecimalComma = false;
    // Lines copied unchanged at the start of the file; without it the first line that is not a
    // comment is a header when its latitude or longitude field is not a number.
    std::optional<int> HeaderLines;
    int DegreeDecimals = DefaultDegreeDecimals;
    int MetreDecimals = DefaultMetreDecimals;
    // Set: coordinates written as degrees, minutes and seconds with this many decimals of
    // seconds, in place of decimal degrees.
    std::optional<int> SecondsDecimals;
    // A bad line is left out and the conversion goes on, in place of stopping there.
    bool KeepGoing = false;
    // The height field is read for the computation but written back as it was typed (for
    // transformations that do not change heights).
    bool KeepHeightText = false;
    // What the coordinate columns hold in the input and what they hold after the
    // transformation. Metres are read as heights are and written with MetreDecimals; degrees,
    // minutes and seconds apply to degrees only.
    TCoordinateUnit SourceUnit = TCoordinateUnit::Degrees;
    TCoordinateUnit TargetUnit = TCoordinateUnit::Degrees;
    // Set: a column appended to every record and header line.
    std::optional<TAppendedColumn> Appended;
};

// Readers of option values; std::nullopt for text they do not accept.

// A whole number from `least` to `most`, digits only (no sign, at most nine of them).
std::optional<int> ParseWholeNumber(std::string_view text, int least, int most);

// "auto", "," or "comma", ";" or "semicolon", "tab", "space".
std::optional<TDelimiter> ParseDelimiter(std::string_view text);

// "LAT,LON" or "LAT,LON,H": distinct positions from 1 to MaxColumn, digits only.
std::optional<TColumnSelection> ParseColumns(std::string_view text);

// "D" or "D,H": decimals of degrees and of metres, each from 0 to MaxDecimals; with D alone
// the metres keep `metreDecimals`.
struct TDecimals {
    int Degrees;
    int Metres;
};
std::optional<TDecimals> ParseDecimals(std::string_view text, int metreDecimals);

// Decimals of seconds, 0 to MaxSecondsDecimals.
std::optional<int> ParseSecondsDecimals(std::string_view text);

// Header line count, 0 or more (0: no header, the first line that is not a comment is data).
std::optional<int> ParseHeaderLines(std::string_view text);

} // namespace geodatum
